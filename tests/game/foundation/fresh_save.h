#pragma once

#include "engine/store/save_store.h"
#include "game/foundation/user_data.h"

// A fresh install: an empty memory store and no cached settings.
struct FreshSave {
  FreshSave() { Reset(); }
  ~FreshSave() { Reset(); }
  FreshSave(const FreshSave&) = delete;
  FreshSave& operator=(const FreshSave&) = delete;

  // The same store as a new process finds it: the cached settings are gone, the store stays.
  static void Relaunch() { game::detail::ResetUserDataCache(); }

 private:
  static void Reset() {
    hl::SaveStore::UseBackend(nullptr);
    game::detail::ResetUserDataCache();
  }
};
