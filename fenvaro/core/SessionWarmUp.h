// The program's one connection made ready for the first screens while the login waits.
#pragma once

namespace fenvaro::core {

// Starts planning, on Conn and without waiting for it, the statements of the views most
// screens and reports read, so that the first click of a new session does not wait for the
// database server's first look-ups of them: the login dialog calls it once it has read what
// it shows, while the user types. The next use of Conn takes in what is left of the answers
// (the password check, when the user is quicker, waits for them); nothing of it is ever shown,
// and a view the server cannot plan is passed over. Does nothing where the engine has nothing
// to gain.
void WarmUpConnection();

}  // namespace fenvaro::core
