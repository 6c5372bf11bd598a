// The demo window: a vehicle grid, the vehicle's bound controls under it
// with a navigator, a tool bar, and the report preview of the list beside.
#pragma once

#include <QMainWindow>
#include <memory>

#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/memory_dataset.h"
#include "platform/actions.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"

class QLabel;

namespace platform::grid {
class TDBGrid;
}
namespace platform::report {
class PreviewWindow;
}

namespace uidemo {

class TDemoWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TDemoWindow(int vehicles);
  ~TDemoWindow() override;

 private:
  QWidget* BuildRecordPanel();
  void BuildReport();
  void BuildActions();
  void ShowPosition();

  engine::TMemoryDataSet empresas_;
  engine::TMemoryDataSet vehiculos_;
  engine::TDataSource empresas_source_{&empresas_};
  engine::TDataSource vehiculos_source_{&vehiculos_};
  platform::binding::TDataSetRows report_rows_{vehiculos_};
  platform::report::Report report_;
  platform::TActionRegistry actions_{this};
  platform::grid::TDBGrid* grid_ = nullptr;
  platform::report::PreviewWindow* preview_ = nullptr;
  QLabel* position_ = nullptr;
};

}  // namespace uidemo
