// How many times the host's thread is initialised for COM: CoInitialize(Ex)
// and OleInitialize count up, CoUninitialize counts down, and the apartment
// goes at zero. The platform tells the count to an initialisation spy
// (CoRegisterInitializeSpy) at every one of them; nothing else reads it
// without changing it.
#pragma once

namespace plugincheck {

// Registers the spy on the calling thread, the host's, once its apartment is
// set up, and learns the count it has now.
void WatchComInitialisations();
// The count as the last initialisation or uninitialisation on the host's
// thread left it; -1 before the watch began.
long ComInitialisations() noexcept;

}  // namespace plugincheck
