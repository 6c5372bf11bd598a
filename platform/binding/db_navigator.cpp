/*
 * Moves a dataset with four buttons and keeps them enabled to match its position. Notices from the
 * dataset reach UpdateButtons through TLink, and a click reaches the dataset through Click. Icons,
 * looks, callback indexes and TButton values share one order, first, prior, next, last, and must
 * be changed together. NavigatorButtons knows nothing of datasets and reports clicks through a
 * callback.
 */
#include "platform/binding/db_navigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "platform/binding/binding_errors.h"

namespace platform::binding {

// Answers the dataset's notices by having the navigator read its state anew. The navigator owns
// the link, so owner_ outlives it.
class TDBNavigator::TLink : public engine::TDataLink {
 public:
  explicit TLink(TDBNavigator& owner) : owner_(owner) {}

 protected:
  void ActiveChanged() override { owner_.UpdateButtons(); }
  void StateChanged() override { owner_.UpdateButtons(); }
  void DataSetChanged() override { owner_.UpdateButtons(); }
  void DataSetScrolled(int) override { owner_.UpdateButtons(); }

 private:
  TDBNavigator& owner_;
};

namespace {

const std::array<TNavigatorLook, 4> kLooks = {{
    {"First", "Primer registro"},
    {"Prior", "Registro anterior"},
    {"Next", "Registro siguiente"},
    {"Last", "Último registro"},
}};

}  // namespace

std::array<QToolButton*, 4> NavigatorButtons(QWidget& bar, const std::array<TNavigatorLook, 4>& looks,
                                             const std::function<void(int)>& click) {
  static constexpr QStyle::StandardPixmap kIcons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                                       QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
  auto* layout = new QHBoxLayout(&bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  std::array<QToolButton*, 4> buttons{};
  for (int i = 0; i < 4; ++i) {
    // The bar is the parent and deletes the button; callers must not delete the pointers returned.
    auto* button = new QToolButton(&bar);
    button->setObjectName(QString::fromLatin1(looks[i].name));
    button->setIcon(bar.style()->standardIcon(kIcons[i]));
    // Hints can hold letters outside ASCII, as in "Último registro", so they are decoded as UTF-8.
    button->setToolTip(QString::fromUtf8(looks[i].hint));
    // A click leaves the focus in the control being edited, so that control's focus-out handling
    // does not run.
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    buttons[i] = button;
    // click is copied into the lambda because it is used long after this function returns.
    QObject::connect(button, &QToolButton::clicked, &bar, [click, i] { click(i); });
  }
  return buttons;
}

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent), link_(std::make_unique<TLink>(*this)) {
  // The buttons must exist before UpdateButtons, which uses all four pointers.
  buttons_ = NavigatorButtons(*this, kLooks, [this](int i) { Click(static_cast<TButton>(i)); });
  UpdateButtons();
}

TDBNavigator::~TDBNavigator() = default;

engine::TDataSource* TDBNavigator::DataSource() const { return link_->DataSource(); }

void TDBNavigator::SetDataSource(engine::TDataSource* source) { link_->SetDataSource(source); }

QToolButton* TDBNavigator::Button(TButton which) const { return buttons_[static_cast<int>(which)]; }

void TDBNavigator::Click(TButton which) {
  // Click can also be called from code. An enabled button means an active dataset with rows, so
  // the pointer below can be used.
  if (!Button(which)->isEnabled()) return;
  engine::TDataSet* dataset = link_->DataSet();
  GuardedRun([&] {
    switch (which) {
      case TButton::First: dataset->First(); break;
      case TButton::Prior: dataset->Prior(); break;
      case TButton::Next: dataset->Next(); break;
      case TButton::Last: dataset->Last(); break;
    }
  });
  UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
  const engine::TDataSet* dataset = link_->DataSet();
  // Active is tested first, so the dataset is not asked anything while the link is inactive.
  const bool rows = link_->Active() && !dataset->IsEmpty();
  // With Bof true and Eof false, only Next and Last are enabled.
  const bool back = rows && !dataset->Bof();
  const bool forward = rows && !dataset->Eof();
  buttons_[0]->setEnabled(back);
  buttons_[1]->setEnabled(back);
  buttons_[2]->setEnabled(forward);
  buttons_[3]->setEnabled(forward);
}

}  // namespace platform::binding
