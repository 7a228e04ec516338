/*
 * At start, paints the forklift, excavator and truck parts from the stored choices, then switches
 * the two machine groups by the stored game mode. The part tables pair each object pointer with
 * its field name, so that the shared painting code can name an unset field in its log line. The
 * switching passes field names on in the same way, through show.
 */
#include "game/missions/ExcavatorManagerYardworks.h"

#include "engine/core/settings_store.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"
#include "game/missions/MachinePaint.h"

namespace yw {

namespace {
constexpr const char* kName = "ExcavatorManagerYardworks";
}  // namespace

void ExcavatorManagerYardworks::onStart() {
  // The tables copy the pointers when onStart runs, so the fields must be assigned before then. A
  // null entry is skipped without stopping the parts after it.
  const PaintPart fork[] = {{forkLifterObj, "forkLifterObj"},           {forkLifterObj1, "forkLifterObj1"},
                            {forkLifterObj2, "forkLifterObj2"},         {forkLifterObjDummy, "forkLifterObjDummy"},
                            {forkLifterObjDummy1, "forkLifterObjDummy1"}, {forkLifterObjDummy2, "forkLifterObjDummy2"}};
  const PaintPart exc[] = {
      {excObject, "excObject"},           {excObject2, "excObject2"},           {excObject3, "excObject3"},
      {excObject4, "excObject4"},         {excObject5, "excObject5"},           {excObject6, "excObject6"},
      {excObject7, "excObject7"},         {excObject8, "excObject8"},           {excObject9, "excObject9"},
      {excObjectDummy, "excObjectDummy"}, {excObjectDummy2, "excObjectDummy2"}, {excObjectDummy3, "excObjectDummy3"},
      {excObjectDummy4, "excObjectDummy4"}, {excObjectDummy5, "excObjectDummy5"}, {excObjectDummy6, "excObjectDummy6"},
      {excObjectDummy7, "excObjectDummy7"}, {excObjectDummy8, "excObjectDummy8"}, {excObjectDummy9, "excObjectDummy9"}};
  const PaintPart truck[] = {
      {truckObject, "truckObject"}, {truckObject2, "truckObject2"}, {truckObject3, "truckObject3"}};
  paint(*this, kName, fork, exc, truck);

  const int mode = prefs().getInt(ProgressKeys::GameMode);
  if (mode == 0) {
    show(forkGameManager, true, "forkGameManager");
    show(forkControl, true, "forkControl");
    show(forkLevels, true, "forkLevels");
    show(excavatGameManager, false, "excavatGameManager");
    show(excavatControl, false, "excavatControl");
    show(excavatLevels, false, "excavatLevels");
  } else if (mode == 1) {
    show(forkGameManager, false, "forkGameManager");
    show(forkControl, false, "forkControl");
    show(forkLevels, false, "forkLevels");
    show(excavatGameManager, true, "excavatGameManager");
    show(excavatLevels, true, "excavatLevels");
  }
}

// Adds this component and its log name, so callers give just the object, the wanted state and the
// field name.
void ExcavatorManagerYardworks::show(GameObject* obj, bool on, const char* field) {
  showRef(obj, on, *this, kName, field);
}

}  // namespace yw
