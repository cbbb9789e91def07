/*
 * Ties five window classes to the names by which the screen dispatch opens them.
 * RegisterCallsWindows has to run before one of these names is asked for.
 */
#include "CallsWindows.h"

#include "FrmEtslatRecording.h"
#include "ModUserPermsion.h"
#include "frmEda3at.h"
#include "frmEda3atSearch.h"
#include "frmEditBookNo.h"

namespace fenvaro::calls {

void RegisterCallsWindows() {
  core::RegisterWindow<frmEda3at>(QStringLiteral("frmEda3at"));
  core::RegisterWindow<frmEda3atSearch>(QStringLiteral("frmEda3atSearch"));
  core::RegisterWindow<FrmEtslatRecording>(QStringLiteral("FrmEtslatRecording"));
  core::RegisterWindow<FrmEtslatRecordingComming>(QStringLiteral("FrmEtslatRecordingComming"));
  core::RegisterWindow<frmEditBookNo>(QStringLiteral("frmEditBookNo"));
}

}  // namespace fenvaro::calls
