// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QSignalBlocker>
#include <QTimer>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "core/captions.h"
#include "platform/frm_construction.h"
#include "platform/frm_help.h"
#include "platform/message_text.h"
#include "platform/mnemonic.h"
#include "platform/program_icon.h"
#include "platform/qt_canvas.h"
#include "platform/window_layout.h"
#include "platform/run_feedback.h"
#include "platform/status_line.h"

namespace {

constexpr double kTwipsPerPixel = 15.0;

// The design's client area: 12216 × 8124 twips, so that every control lies inside it.
constexpr int kClientWidthTwips = 12216;
constexpr int kClientHeightTwips = 8124;

const QColor kLabelBackground(255, 255, 192);

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

// The fixed-pitch font of the tables; Liberation Mono has the metrics of Courier New.
QFont TableFont() {
  const QString family =
      QFontDatabase::families().contains(QStringLiteral("Courier New")) ? QStringLiteral("Courier New")
                                                                         : QStringLiteral("Liberation Mono");
  QFont font(family);
  font.setPointSizeF(7.2);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

// The controls are sized for a small sans-serif face of 8 points; Liberation Sans has the
// metrics of Arial, close to the classic dialog font.
QFont ControlFont() {
  QFont font = QApplication::font();
  if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))) font.setFamily(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(8);
  return font;
}

// The Alt+letter of each menu and item: the letter is underlined where it first stands in
// the caption, so that the caption reads the same.
const std::map<std::string, char> kMnemonics = {
    {"mnuOptions", 'O'},   {"mnuE1", '1'},      {"mnuE2", '2'},     {"mnuE3", '3'},        {"mnuE4", '4'},
    {"mnuE5", '5'},        {"mnuEf", 'f'},      {"mnuE6", '6'},     {"mnuE7", '7'},        {"mnuFaces", 'f'},
    {"mnuColor", 'c'},     {"mnuGris", 'g'},    {"mnuArêtes", 'a'}, {"mnuNoir", 'N'},      {"mnuBlanc", 'B'},
    {"mnuBmp", 'i'},       {"mnuGif", 'G'},     {"mnuSpots", 'c'},  {"mnuG3DCouleur", 's'}, {"mnuG3DOmbre", 'a'},
    {"mnuEsccs", 's'},
    {"mnuE1a7", 'E'},      {"mnuPoz", 'D'},     {"mnuP1", '1'},     {"mnuP2", '2'},        {"mnuP3", '3'},
    {"mnuP5", '5'},        {"mnuP8", '8'},      {"mnuFormu", 'F'},  {"mnuTables", 'T'},    {"mnuDens", 'L'},
    {"mnuCaract", 'c'},    {"mnuAide", 'A'},    {"mnuHlp", 'E'},    {"mnuPrincipes", 'P'}, {"mnuUtilisation", 'U'},
    {"mnuAPropos", 'p'},   {"mnuConstruction", 'C'}, {"mnuTableConstruction", 'T'}, {"mnuExportMaillage", 'm'},
    {"mnuPatron", 'P'},    {"mnuImage", 'I'},   {"mnuCopierImage", 'C'}, {"mnuEnregistrerImage", 'E'},
    {"mnuImprimerImage", 'I'},
    {"mnuMoyeux", 'o'}};

// The caption of a menu or item with its Alt+letter, chosen among those of the items beside it.
QString CaptionWithMnemonic(const char* name, const char* caption, const QList<QAction*>& siblings) {
  QStringList besideIt;
  for (const QAction* sibling : siblings) besideIt << sibling->text();
  const auto it = kMnemonics.find(name);
  return WithMnemonic(QString::fromUtf8(caption), it == kMnemonics.end() ? QChar() : QChar(it->second), besideIt);
}

// While a wait lets only quitting through: the input that reaches a control other than
// "Quitter !" (or a shortcut other than Ctrl+Q) is dropped. Input first reaches the window
// system's window, which hands it on to the control: that first step is let by.
class QuitOnlyFilter : public QObject {
 public:
  // The buttons and shortcuts let through: those that quit, and those that stop the run.
  explicit QuitOnlyFilter(std::vector<QObject*> letThrough) : letThrough_(std::move(letThrough)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsInput(event->type())) return false;
    const bool let = std::find(letThrough_.begin(), letThrough_.end(), watched) != letThrough_.end();
    if (event->type() == QEvent::Shortcut) return !let;
    return watched->isWidgetType() && !let;
  }

 private:
  static bool IsInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::TabletMove:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }
  std::vector<QObject*> letThrough_;
};

QAbstractSlider::SliderAction ScrollActionOf(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Right:
    case Qt::Key_Down:
      return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
      return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
      return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
      return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
      return QAbstractSlider::SliderToMaximum;
    default:
      return QAbstractSlider::SliderNoAction;
  }
}

MouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return MouseButton::Right;
  if (button == Qt::MiddleButton) return MouseButton::Middle;
  return MouseButton::Left;
}

}  // namespace

int Form1::TwipsToPixels(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kMainCaption));
  setWindowIcon(ProgramIcon());
  setFont(ControlFont());
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Form1Client"));
  client_->resize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
  setCentralWidget(client_);
  BuildControls();
  BuildMenus();
  BuildKeyboard();
  BuildLayout();
  // Below the design's client area, the line that tells where the files went.
  statusLine_ = new StatusLine(this);
  statusBar()->addWidget(statusLine_, 1);
  move(TwipsToPixels(24), TwipsToPixels(804));
  resize(TwipsToPixels(kClientWidthTwips),
         TwipsToPixels(kClientHeightTwips) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

Form1::~Form1() {
  events_ = nullptr;
  if (busy_) QApplication::restoreOverrideCursor();
}

void Form1::Place(QWidget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromUtf8(name));
  widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  controls_[name] = widget;
}

void Form1::BuildControls() {
  pct1_ = new QtCanvas(client_);
  Place(pct1_, "pct1", 2160, 360, 9492, 7212);

  auto textBox = [this](const char* name, const char* text, int left, int top, int width, int height) {
    auto* box = new QLineEdit(QString::fromUtf8(text), client_);
    box->setTextMargins(0, 0, 0, 0);
    Place(box, name, left, top, width, height);
    const std::string boxName = name;
    connect(box, &QLineEdit::textChanged, this, [this, boxName] {
      if (events_) events_->TextChanged(boxName);
    });
    return box;
  };
  auto label = [this](const char* name, const char* caption, int left, int top, int width, int height,
                      bool tinted) {
    auto* l = new QLabel(QString::fromUtf8(caption), client_);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (tinted) {
      l->setAutoFillBackground(true);
      QPalette p = l->palette();
      p.setColor(QPalette::Window, kLabelBackground);
      // A fixed background gets a fixed text: the label reads in a dark theme too.
      p.setColor(QPalette::WindowText, Qt::black);
      l->setPalette(p);
    }
    Place(l, name, left, top, width, height);
    return l;
  };
  auto button = [this](const char* name, const char* caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(QString::fromUtf8(caption), client_);
    b->installEventFilter(this);  // the mouse button pressed, whichever it is
    Place(b, name, left, top, width, height);
    const std::string buttonName = name;
    connect(b, &QPushButton::clicked, this, [this, buttonName] {
      if (events_) events_->ButtonClicked(buttonName);
    });
    return b;
  };
  auto scrollBar = [this](const char* name, Qt::Orientation orientation, int minimum, int maximum, int left,
                          int top, int width, int height) {
    auto* bar = new QScrollBar(orientation, client_);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    // The picture follows the thumb while it is dragged; moves that arrive during a run
    // are gathered into one redraw after it.
    bar->setTracking(true);
    bar->setEnabled(false);
    bar->installEventFilter(this);  // the arrow keys move the thumb the way they point
    Place(bar, name, left, top, width, height);
    const std::string barName = name;
    connect(bar, &QScrollBar::valueChanged, this, [this, barName] {
      if (events_) events_->ScrollChanged(barName);
    });
    return bar;
  };
  auto whiteBox = [](QLineEdit* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
  };

  textBox("txtN", "5", 480, 120, 200, 288);
  auto* label1 = label("Label1", "triangles équilatéraux          par sommet", 720, 80, 1572, 400, false);
  label1->setWordWrap(true);
  label("lblN", "N :", 156, 156, 252, 180, true);
  textBox("txta", "3", 720, 720, 300, 288);
  label("lbla", "a : ", 420, 756, 252, 180, true);
  textBox("txtb", "1", 1560, 720, 300, 288);
  label("lblb", "b : ", 1248, 756, 252, 180, true);
  button("cmdGo", "Dessiner !", 720, 1080, 852, 372);
  button("cmdEnd", "Quitter !", 11040, 7680, 972, 372);
  // Shown only while a run is under way: it ends the run at its next event point.
  button("cmdStop", kStopCaption, 720, 1560, 852, 372)->hide();
  scrollBar("csh", Qt::Horizontal, -180, 180, 6480, 7600, 1332, 180);
  whiteBox(textBox("txth", "", 6960, 7820, 372, 288));
  // Vertical: −90 at the top, 90 at the bottom.
  scrollBar("csv", Qt::Vertical, -90, 90, 11640, 3360, 180, 1212);
  whiteBox(textBox("txtv", "", 11880, 3840, 336, 288));
  FitEveryValue("txth", "csh");
  FitEveryValue("txtv", "csv");

  auto* lstDensite = new QListWidget(client_);
  lstDensite->setFont(TableFont());
  lstDensite->setSelectionMode(QAbstractItemView::SingleSelection);
  lstDensite->installEventFilter(this);  // Enter picks the current row
  Place(lstDensite, "lstDensité", 2760, 80, 2532, 4008);
  lstDensite->hide();
  connect(lstDensite, &QListWidget::itemClicked, this, [this] {
    if (events_) events_->ListPicked("lstDensité");
  });

  auto* lstS = new QListWidget(client_);
  lstS->setSortingEnabled(true);
  Place(lstS, "lstS", 0, 2160, 2172, 3888);
  lstS->hide();
}

void Form1::FitEveryValue(const char* boxName, const char* barName) {
  // The design's sizes were made for a narrower face than the one in use: a box that
  // would clip a sign or a digit of its bar's values grows about its centre, staying
  // inside the window.
  auto* box = ControlAs<QLineEdit>(boxName);
  auto* bar = ControlAs<QScrollBar>(barName);
  const QFontMetrics metrics(box->font());
  int widest = 0;
  for (int v = bar->minimum(); v <= bar->maximum(); ++v) widest = std::max(widest, metrics.horizontalAdvance(QString::number(v)));
  QStyleOptionFrame option;
  option.initFrom(box);
  option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  const QMargins margins = box->textMargins();
  constexpr int kLineEditRoom = 2;  // QLineEdit keeps two pixels free on each side of its text
  const QSize text(widest + 2 * kLineEditRoom + margins.left() + margins.right(), box->height());
  const int needed = box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, box).width();
  if (needed <= box->width()) return;
  QRect place = box->geometry();
  place.setWidth(needed);
  place.moveCenter(box->geometry().center());
  const int clientRight = TwipsToPixels(kClientWidthTwips);
  if (place.right() >= clientRight) place.moveRight(clientRight - 1);
  box->setGeometry(place);
}

void Form1::BuildKeyboard() {
  // Enter in N, a or b, or on the button, draws as a click does.
  auto* go = ControlAs<QPushButton>("cmdGo");
  go->setDefault(true);
  for (const char* box : {"txtN", "txta", "txtb"}) {
    connect(ControlAs<QLineEdit>(box), &QLineEdit::returnPressed, go, &QPushButton::click);
  }
  // Ctrl+Q quits from either window, as "Quitter !" does.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setObjectName(QStringLiteral("quitShortcut"));
  quit->setContext(Qt::ApplicationShortcut);
  connect(quit, &QShortcut::activated, ControlAs<QPushButton>("cmdEnd"), &QPushButton::click);
  // Escape stops a run, as "Arrêter" does; it does nothing between runs.
  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stop->setObjectName(QStringLiteral("stopShortcut"));
  stop->setEnabled(false);
  connect(stop, &QShortcut::activated, ControlAs<QPushButton>("cmdStop"), &QPushButton::click);
  Item("mnuPrincipes")->setShortcut(QKeySequence(Qt::Key_F1));

  // Tab walks the controls that take input in reading order: the left column, the tables
  // list, the view controls on the right, then the bottom row.
  for (const char* bar : {"csh", "csv"}) Control(bar)->setFocusPolicy(Qt::StrongFocus);
  Control("lstS")->setFocusPolicy(Qt::NoFocus);
  const char* order[] = {"txtN", "txta", "txtb", "cmdGo", "lstDensité", "csv", "txtv", "csh", "txth", "cmdEnd"};
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(Control(order[i - 1]), Control(order[i]));
}

QMenu* Form1::AddSubmenu(QMenu* parent, const char* name, const char* caption) {
  const QString text = CaptionWithMnemonic(name, caption, parent ? parent->actions() : menuBar()->actions());
  QMenu* menu = parent ? parent->addMenu(text) : menuBar()->addMenu(text);
  menu->setObjectName(QString::fromUtf8(name));
  menu->menuAction()->setObjectName(QString::fromUtf8(name));
  items_[name] = menu->menuAction();
  return menu;
}

QAction* Form1::AddItem(QMenu* menu, const char* name, const char* caption, bool checkable) {
  const QString text = CaptionWithMnemonic(name, caption, menu ? menu->actions() : menuBar()->actions());
  QAction* action = menu ? menu->addAction(text) : menuBar()->addAction(text);
  action->setObjectName(QString::fromUtf8(name));
  action->setCheckable(checkable);
  items_[name] = action;
  const std::string itemName = name;
  connect(action, &QAction::triggered, this, [this, action, itemName](bool checked) {
    // The rules set every check mark themselves; Qt's own toggle is undone first.
    if (action->isCheckable()) {
      QSignalBlocker block(action);
      action->setChecked(!checked);
    }
    if (events_) events_->MenuClicked(itemName);
  });
  return action;
}

void Form1::BuildMenus() {
  QMenu* options = AddSubmenu(nullptr, "mnuOptions", "Options");
  AddItem(options, "mnuE1", "Etape préparatoire 1", true);
  AddItem(options, "mnuE2", "Etape préparatoire 2", true);
  AddItem(options, "mnuE3", "Etape préparatoire 3", true);
  AddItem(options, "mnuE4", "Etape préparatoire 4", true);
  AddItem(options, "mnuE5", "Etape préparatoire 5", true);
  QMenu* finals = AddSubmenu(options, "mnuEf", "Etapes finales 6 ou 7");
  AddItem(finals, "mnuE6", "Etape 6 : dôme normal (faces triangulaires)", true)->setChecked(true);
  AddItem(finals, "mnuE7", "Etape 7 : dôme dual (faces hexagonales et faces d'ordre N)", true);
  QMenu* faces = AddSubmenu(finals, "mnuFaces", "Teinte des faces");
  AddItem(faces, "mnuColor", "en couleurs", true)->setChecked(true);
  AddItem(faces, "mnuGris", "en dégradé de tons de gris", true);
  QMenu* edges = AddSubmenu(finals, "mnuArêtes", "Teinte des arêtes");
  AddItem(edges, "mnuNoir", "Noire", true)->setChecked(true);
  AddItem(edges, "mnuBlanc", "Blanche", true);
  AddItem(finals, "mnuBmp", "Sauvegarder l'image du dôme (au format bmp)", true);
  AddItem(finals, "mnuGif", "Assembler les images en GIF animé", true)->setChecked(true);
  QMenu* spots = AddSubmenu(finals, "mnuSpots", "Sauvegarder les coordonnées du dôme (au format g3d)");
  AddItem(spots, "mnuG3DCouleur", "sans zone d'ombre", true);
  AddItem(spots, "mnuG3DOmbre", "avec zone d'ombre", true);
  QAction* line = options->addSeparator();
  line->setObjectName(QStringLiteral("mnu00"));  // the design's "-": a plain line
  items_["mnu00"] = line;
  QMenu* successive = AddSubmenu(options, "mnuEsccs", "Etapes successives");
  AddItem(successive, "mnuE1a7", "Etapes 1 à 7", true);
  QMenu* pauses = AddSubmenu(successive, "mnuPoz", "Durée de chacune des 6 pauses");
  AddItem(pauses, "mnuP1", "1 seconde", true)->setChecked(true);
  AddItem(pauses, "mnuP2", "2 secondes", true);
  AddItem(pauses, "mnuP3", "3 secondes", true);
  AddItem(pauses, "mnuP5", "5 secondes", true);
  AddItem(pauses, "mnuP8", "8 secondes", true);

  AddItem(nullptr, "mnuFormu", "Formulaire", false);

  QMenu* tables = AddSubmenu(nullptr, "mnuTables", "Tables ");
  // Their marks tell which table lstDensité shows.
  AddItem(tables, "mnuDens", "Liste ordonnée des densités a² + ab + b²", true);
  AddItem(tables, "mnuCaract", "Table des caractérisques des dômes", true);

  QMenu* construction = AddSubmenu(nullptr, "mnuConstruction", "Construction");
  AddItem(construction, "mnuTableConstruction", "Table de construction…", false);
  AddItem(construction, "mnuExportMaillage", "Exporter le maillage…", false);
  AddItem(construction, "mnuPatron", "Patron à imprimer…", false);
  AddItem(construction, "mnuMoyeux", "Moyeux à imprimer…", false);

  BuildPictureMenu();

  QMenu* help = AddSubmenu(nullptr, "mnuAide", "Aide");
  QMenu* explanations = AddSubmenu(help, "mnuHlp", "Explications");
  AddItem(explanations, "mnuPrincipes", "Principes de construction des dômes géodésiques", false);
  AddItem(explanations, "mnuUtilisation", "Utilisation du logiciel", false);
  AddItem(help, "mnuAPropos", "A propos", false);
}

QWidget* Form1::Control(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

QAction* Form1::Item(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

template <class T>
T* Form1::ControlAs(const std::string& name) const {
  return qobject_cast<T*>(Control(name));
}

std::string Form1::Text(const std::string& box) const {
  QWidget* w = Control(box);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return S(e->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return S(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return S(b->text());
  return {};
}

void Form1::SetText(const std::string& box, const std::string& text) {
  QWidget* w = Control(box);
  const QString value = Q(text);
  // A text box raises its change rule through textChanged, only on a real change.
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->text() != value) e->setText(value);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(value);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(value);
  }
}

void Form1::SetFocus(const std::string& control) {
  if (QWidget* w = Control(control)) w->setFocus(Qt::OtherFocusReason);
}

int Form1::Value(const std::string& bar) const {
  auto* b = ControlAs<QScrollBar>(bar);
  return b ? b->value() : 0;
}

void Form1::SetValue(const std::string& bar, int value) {
  if (auto* b = ControlAs<QScrollBar>(bar)) b->setValue(value);
}

bool Form1::Enabled(const std::string& control) const {
  if (QWidget* w = Control(control)) return w->isEnabled();
  if (QAction* a = Item(control)) return a->isEnabled();
  return false;
}

void Form1::SetEnabled(const std::string& control, bool enabled) {
  if (QWidget* w = Control(control)) w->setEnabled(enabled);
  else if (QAction* a = Item(control)) a->setEnabled(enabled);
}

bool Form1::Visible(const std::string& control) const {
  // Whether the control itself is shown, whatever the state of the window around it.
  if (QWidget* w = Control(control)) return !w->isHidden();
  if (QAction* a = Item(control)) return a->isVisible();
  return false;
}

void Form1::SetVisible(const std::string& control, bool visible) {
  if (QWidget* w = Control(control)) w->setVisible(visible);
  else if (QAction* a = Item(control)) a->setVisible(visible);
}

void Form1::SetBounds(const std::string& control, int left, int top, int width, int height) {
  // A place of the design, at the window's first size; the layout moves it as the window stands.
  if (QWidget* w = Control(control))
  {
    const QRect place(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    if (layout_) layout_->SetFirstPlace(w, place);
    else w->setGeometry(place);
  }
}

void Form1::Redraw(const std::string& control) {
  if (QWidget* w = Control(control)) w->repaint();
}

bool Form1::Checked(const std::string& item) const {
  QAction* a = Item(item);
  return a && a->isChecked();
}

void Form1::SetChecked(const std::string& item, bool checked) {
  QAction* a = Item(item);
  if (!a) return;
  if (checked && !a->isCheckable()) a->setCheckable(true);
  a->setChecked(checked);
  if (item == "mnuE1a7") ShowWhatTheModeWrites(items_, checked);
}

void Form1::ListClear(const std::string& list) {
  if (auto* l = ControlAs<QListWidget>(list)) l->clear();
}

void Form1::ListAdd(const std::string& list, const std::string& row) {
  if (auto* l = ControlAs<QListWidget>(list)) l->addItem(Q(row));
}

int Form1::ListCount(const std::string& list) const {
  auto* l = ControlAs<QListWidget>(list);
  return l ? l->count() : 0;
}

std::string Form1::ListRow(const std::string& list, int row) const {
  auto* l = ControlAs<QListWidget>(list);
  if (!l || row < 0 || row >= l->count()) return {};
  return S(l->item(row)->text());
}

int Form1::ListSelected(const std::string& list) const {
  auto* l = ControlAs<QListWidget>(list);
  if (!l) return -1;
  const QList<QListWidgetItem*> selected = l->selectedItems();
  return selected.isEmpty() ? -1 : l->row(selected.first());
}

void Form1::SetCaption(const std::string& text) { setWindowTitle(Q(text)); }

std::string Form1::Caption() const { return S(windowTitle()); }

// What has changed is shown now: the paintings Qt has pending (text boxes, scroll bars,
// labels) are done at once. The whole window is not painted again, so a redraw shows the
// canvas once, when the picture refreshes it.
void Form1::RefreshWindow() { QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest); }

void Form1::ShowMessage(const std::string& text) {
  if (quitting_) return;  // the window is gone; a run that ends says nothing more
  if (messageHook_) {
    messageHook_(text);
    return;
  }
  QMessageBox box(MessageIcon(text), QStringLiteral("Orbelo"), MessageShownText(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  // The box is read with the ordinary pointer, even in the middle of a drawing.
  if (busy_) QApplication::restoreOverrideCursor();
  box.exec();
  if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Form1::SetBusyPointer() {
  if (busy_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  busy_ = true;
}

void Form1::SetNormalPointer() {
  if (!busy_) return;
  QApplication::restoreOverrideCursor();
  busy_ = false;
}

void Form1::LetEventsRun() { QCoreApplication::processEvents(); }

void Form1::LetQuitThrough() {
  QuitOnlyFilter filter({Control("cmdEnd"), findChild<QShortcut*>(QStringLiteral("quitShortcut")), Control("cmdStop"),
                         findChild<QShortcut*>(QStringLiteral("stopShortcut"))});
  qApp->installEventFilter(&filter);
  QCoreApplication::processEvents();
  qApp->removeEventFilter(&filter);
}

void Form1::RunBegins(const std::string& folder) {
  running_ = true;
  stopAsked_ = false;
  statusLine_->RunBegins(Q(folder));
  ShowStopControls(controls_, findChild<QShortcut*>(QStringLiteral("stopShortcut")), true);
}

void Form1::RunEnds(const std::string& folder) {
  running_ = false;
  stopAsked_ = false;
  ShowStopControls(controls_, findChild<QShortcut*>(QStringLiteral("stopShortcut")), false);
  statusLine_->RunEnds(Q(folder));
}

void Form1::StopRun() {
  if (running_) stopAsked_ = true;
}

void Form1::ShowFilesFolder(const std::string& folder) { statusLine_->ShowFolder(Q(folder)); }

void Form1::Quit() {
  quitting_ = true;
  if (help_) help_->close();
  if (construction_) construction_->close();
  hide();
  QCoreApplication::quit();
}


double Form1::MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Form1::SleepSeconds(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Form1::RepeatWhile(double seconds, std::function<bool()> task) {
  const int milliseconds = std::max(1, static_cast<int>(std::lround(seconds * 1000)));
  // A timer of the window: it goes with the window, and the next run is asked only once
  // this one has ended (a message it shows does not let it run again meanwhile).
  QTimer::singleShot(milliseconds, this, [this, seconds, task = std::move(task)]() mutable {
    if (quitting_) return;
    if (task()) RepeatWhile(seconds, std::move(task));
  });
}

std::string Form1::ProgramFolder() const { return S(QCoreApplication::applicationDirPath()) + "/"; }

std::string Form1::UserFilesFolder() const {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) return {};
  return S(QDir(documents).filePath(QStringLiteral("Orbelo"))) + "/";
}

HelpWindow& Form1::Help() {
  // A window of its own: the main window stays usable while it is open.
  if (!help_) help_ = std::make_unique<FrmHelp>();
  return *help_;
}

void Form1::SetFileAsker(FileAsker asker) {
  fileAsker_ = std::move(asker);
  if (construction_) construction_->SetFileAsker(fileAsker_);
}

ConstructionWindow& Form1::Construction() {
  if (!construction_) {
    // Its messages go where the main window's go.
    construction_ = std::make_unique<FrmConstruction>([this](const std::string& text) { ShowMessage(text); }, this);
    if (fileAsker_) construction_->SetFileAsker(fileAsker_);
    if (keepDialogFolders_) construction_->SetDialogFolders(&dialogFolders_);
  }
  return *construction_;
}

void Form1::KeepDialogFolders() {
  keepDialogFolders_ = true;
  if (construction_) construction_->SetDialogFolders(&dialogFolders_);
}

void Form1::closeEvent(QCloseEvent* event) {
  // The window's own close control ends the program, help and construction windows included.
  quitting_ = true;
  if (help_) help_->close();
  if (construction_) construction_->close();
  event->accept();
  QCoreApplication::quit();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (events_) events_->ButtonPressed(S(button->objectName()), ButtonOf(mouse->button()));
      // Only the left button goes on to make a click.
      return mouse->button() != Qt::LeftButton;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    if (auto* bar = qobject_cast<QScrollBar*>(watched)) {
      // Qt's scroll bar turns the arrow keys round (its controls are inverted for the
      // wheel); here the thumb goes where the key points, and Page Down goes on by a track step.
      const auto action = ScrollActionOf(static_cast<QKeyEvent*>(event)->key());
      if (action == QAbstractSlider::SliderNoAction) return false;
      bar->triggerAction(action);
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && watched == Control("lstDensité")) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (events_) events_->ListPicked("lstDensité");
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
