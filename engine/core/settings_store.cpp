#include "engine/core/settings_store.h"

#include <map>

namespace yw {
namespace {

class MemoryStore final : public SettingsStore {
 public:
  int getInt(const std::string& key) const override {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isString ? it->second.intValue : 0;
  }
  std::string getString(const std::string& key) const override {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isString ? it->second.stringValue : std::string();
  }
  bool hasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void setInt(const std::string& key, int value) override { values_[key] = Entry{key, false, value, {}}; }
  void setString(const std::string& key, const std::string& value) override {
    values_[key] = Entry{key, true, 0, value};
  }
  void deleteKey(const std::string& key) override { values_.erase(key); }
  std::vector<Entry> entries() const override {
    std::vector<Entry> out;
    for (auto& [k, v] : values_) out.push_back(v);
    return out;
  }

 private:
  std::map<std::string, Entry> values_;
};

std::unique_ptr<SettingsStore>& current() {
  static std::unique_ptr<SettingsStore> s = SettingsStore::inMemory();
  return s;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() { return std::make_unique<MemoryStore>(); }

std::unique_ptr<SettingsStore> SettingsStore::openFile(const std::string&) { return inMemory(); }

SettingsStore& prefs() { return *current(); }
void setPrefs(std::unique_ptr<SettingsStore> store) { current() = std::move(store); }

}  // namespace yw
