// Buttons that move a data source's dataset to its first, prior, next and
// last row. A button is enabled only when its move can go somewhere: none on
// a closed or empty dataset, First and Prior not on the first row, Next and
// Last not on the last one. A move posts a pending edit first (a refused
// post is reported and the row stays).
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "engine/sql/datasets/data_source.h"

class QToolButton;

namespace platform::binding {

// The look of one of a navigator's four buttons (first, prior, next, last).
struct TNavigatorLook {
  const char* name;  // object name
  const char* hint;  // UTF-8
};

// Lays the four buttons of a navigator in a row on `bar` (standard media
// icons, no focus, in that order), each calling `click` with its index.
std::array<QToolButton*, 4> NavigatorButtons(QWidget& bar, const std::array<TNavigatorLook, 4>& looks,
                                             const std::function<void(int)>& click);

class TDBNavigator : public QWidget {
  Q_OBJECT

 public:
  enum class TButton { First, Prior, Next, Last };

  explicit TDBNavigator(QWidget* parent = nullptr);
  ~TDBNavigator() override;

  engine::TDataSource* DataSource() const;
  void SetDataSource(engine::TDataSource* source);

  QToolButton* Button(TButton which) const;
  // Does what a click on the button does (when it is enabled).
  void Click(TButton which);

 private:
  class TLink;

  void UpdateButtons();

  std::unique_ptr<TLink> link_;
  std::array<QToolButton*, 4> buttons_{};
};

}  // namespace platform::binding
