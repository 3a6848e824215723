#include "platform/frm_help.h"

// Placeholder until the help window lands.
FrmHelp::FrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) { setObjectName("frmHelp"); }

void FrmHelp::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
void FrmHelp::ShowModeless() { show(); }
void FrmHelp::SetNormalState() { showNormal(); }
void FrmHelp::Hide() { hide(); }
bool FrmHelp::LoadRichText(const std::string&) { return false; }
std::string FrmHelp::PlainText() const { return {}; }
void FrmHelp::DeleteRange(int, int) {}
void FrmHelp::SetCaretToStart() {}
void FrmHelp::ShowRichText(bool) {}
void FrmHelp::SetPlainMessage(const std::string&) {}
bool FrmHelp::LoadPicture(const std::string&) { return false; }
void FrmHelp::ShowPicture(bool) {}
