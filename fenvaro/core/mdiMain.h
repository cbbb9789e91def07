// The main window: the menu bar, the footer with the user's name, the desktop picture,
// and at start the notice of the latest change of the program.
#pragma once

#include <QString>

class QMenu;
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "MainMenu.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Menu.h"

namespace fenvaro::core {

class mdiMain : public forms::Form {
 public:
  mdiMain();

  forms::Frame picFooter{*this, "picFooter"};
  forms::Image userLogo{picFooter, "userLogo"};
  forms::Label lblUserTitle{picFooter, "lblUserTitle"};
  forms::Label lblUserName{picFooter, "lblUserName"};
  // The home the user works for, beside his name.
  forms::Label lblDepTitle{picFooter, "lblDepTitle"};
  forms::Label lblDepName{picFooter, "lblDepName"};

  // Writes the logged-in user's name, and the home of the login, into the footer; the
  // first write creates and loads the window (its start-up runs before the name is shown).
  void SetUserName(const QString& name);

  // True when tblLastModifications names a change not seen before: the counter of the
  // notice starts again.
  bool IsThereModifications();

  // The menu entry of a name (the nine menus and their 134 entries).
  forms::MenuItem* Menu(const QString& name) const;
  // Runs an entry's command as choosing it does.
  void RunMenuCommand(const MenuEntry& entry);

  void MnuAccRep_Click();

  // The last menu of the bar lists the open windows, the active one ticked: choosing one
  // brings it forward. Its entries are made as it opens.
  QMenu* WindowList() const { return windowList_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void BuildMenu();
  void LayoutFooter();
  std::vector<std::unique_ptr<forms::MenuItem>> menu_;
  std::map<QString, forms::MenuItem*> menuByName_;
  QMenu* windowList_ = nullptr;
};

// The notice of the latest change: shown modally at start-up and from the menu.
class FrmLastModifications : public forms::Form {
 public:
  FrmLastModifications();

  forms::TextBox txtLastModifications{*this, "txtLastModifications", true};
  forms::TextBox txtEmail{*this, "txtEmail", true};
  forms::CommandButton CmdOK{*this, "CmdOK"};

  void CmdOK_Click();

 protected:
  void Form_Load() override;
};

// Unloads every window but the main one, newest first, as the re-login does before another
// user takes over; false when a window stays open.
bool CloseUserWindows();

// The accounts-guide report over the accounts whose level is below 5 ("Sec_level<5"). The
// reports area provides it; until then the command opens nothing after its check.
using AccountsGuideReport = std::function<void(const QString& sqlWhere)>;
void SetAccountsGuideReport(AccountsGuideReport report);

// The support contact shown in the notice.
inline const QString kSupportContact =
    QStringLiteral("البريد الالكترونى: support@fenvaro.example\r\nتليفون: 0000000000");

}  // namespace fenvaro::core
