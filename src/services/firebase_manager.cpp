// Registration of the analytics hook holder.
#include "services/firebase_manager.h"

void FirebaseManager::Awake() {
    if (!Instance) Instance = this;
}
