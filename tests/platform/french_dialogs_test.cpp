// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs in the program's language: the file dialog, the Yes/No question, the
// context menu of a text box, once Qt's French translation is loaded.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "platform/translations.h"

namespace {

// Reads the captions of real Qt widgets and compares them with French words, once Plain has taken
// out the mnemonic marks: "&Oui" becomes "Oui". The fixture loads the translation before a test
// body builds its widgets, because Qt looks up its standard captions while it creates them, and
// takes it away again afterwards. The tests gather texts into lists, so that a failure can print
// what was really shown.
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// The search goes down the whole widget tree, so it also reaches the buttons inside a dialog's
// button box. Tool buttons that carry only an icon have no text and are left out.
QStringList ButtonTexts(QWidget* dialog) {
  QStringList texts;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) texts << Plain(button->text());
  }
  return texts;
}

class FrenchDialogs : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs. It finds translators among
  // the children of the application.
  void SetUp() override { ASSERT_TRUE(LoadQtFrench(*qApp)) << "qtbase_fr from qt6-translations-l10n"; }
  void TearDown() override {
    // The translator belongs to the application: it is taken away again for the next tests.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
      // The loop runs over a list already taken from the object tree, so deleting a child does not
      // disturb it.
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
};

TEST_F(FrenchDialogs, AYesNoQuestionAsksOuiOrNon) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Orbelo"), QStringLiteral("Remplacer le fichier ?"),
                  QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(Plain(box.button(QMessageBox::Yes)->text()), QStringLiteral("Oui"));
  EXPECT_EQ(Plain(box.button(QMessageBox::No)->text()), QStringLiteral("Non"));
  QMessageBox ok(QMessageBox::NoIcon, QStringLiteral("Orbelo"), QStringLiteral("x"), QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(Plain(ok.button(QMessageBox::Cancel)->text()), QStringLiteral("Annuler"));
}

TEST_F(FrenchDialogs, TheSaveDialogSpeaksFrench) {
  QFileDialog dialog(nullptr, QStringLiteral("Exporter le maillage"));
  // A native dialog has no Qt child widgets to read the texts from.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The mode decides the caption of the accept button, so it is set before the texts are gathered.
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.show();
  const QStringList buttons = ButtonTexts(&dialog);
  EXPECT_TRUE(buttons.contains(QStringLiteral("Enregistrer"))) << buttons.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("Annuler"))) << buttons.join(QLatin1Char('|')).toStdString();
  for (const QString& english : {QStringLiteral("Save"), QStringLiteral("Cancel")}) EXPECT_FALSE(buttons.contains(english));
  QStringList labels;
  for (QLabel* label : dialog.findChildren<QLabel*>()) labels << Plain(label->text());
  EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(labels.contains(QStringLiteral("File name:"))) << labels.join(QLatin1Char('|')).toStdString();
  dialog.hide();
}

TEST_F(FrenchDialogs, TheTextBoxMenuSpeaksFrench) {
  QLineEdit box(QStringLiteral("5"));
  // The caller owns the menu that Qt creates here.
  std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  QStringList items;
  for (QAction* action : menu->actions()) {
    // The text of an action may carry its shortcut after a tab: "Copier\tCtrl+C" gives "Copier".
    if (!action->isSeparator()) items << Plain(action->text()).section(QLatin1Char('\t'), 0, 0);
  }
  EXPECT_TRUE(items.contains(QStringLiteral("Copier"))) << items.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(items.contains(QStringLiteral("Coller"))) << items.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(items.contains(QStringLiteral("Copy")));
}

}  // namespace
