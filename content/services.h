#pragma once
// The run's ad manager (with its mediation) and analytics handlers: made once,
// in the persistent scene, by whichever scene a run starts in (the start-up
// scene normally, the mission scene for a run started on a level), so the
// menus' offers and the missions' events reach them in every flow.
namespace content {

void ensureServices();

}  // namespace content
