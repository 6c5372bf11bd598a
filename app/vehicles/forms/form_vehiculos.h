// TFormMatriculas, "Matriculas": the vehicles page, a module page of the
// main window (placed in its tab sheet), over VehiclesPage. The grid and
// the detail tabs show the data module's tables; buttons and labels follow
// the page state the controller writes (registered under page code 19
// while the window exists).
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/lists/estado_pagina.h"
#include "app/shell/ventanas_modulos.h"
#include "app/vehicles/pagina_vehiculos.h"
#include "common/form_base.h"

class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;

namespace engine {
class TDataSource;
class TEngineTable;
}  // namespace engine
namespace platform {
class TPageControl;
}
namespace platform::grid {
class TDBGrid;
}

namespace app::lists {
class TDisposicionRejilla;
}

namespace vehicles::forms {

// The picture place's text while the vehicle has no picture.
inline constexpr const char* kSinImagenVehiculo = "Sin imagen del vehículo";

// The tables the page shows: the vehicles (with its data source) and, when
// given, the data sources of the vehicle's fuels, drivers, tools and parts.
struct TFuentesPagina {
  engine::TEngineTable* Matriculas = nullptr;
  engine::TDataSource* FuenteMatriculas = nullptr;  // null: the page makes its own
  engine::TDataSource* CombusVehi = nullptr;
  engine::TDataSource* ConductorVehi = nullptr;
  engine::TDataSource* Dotacion = nullptr;
  engine::TDataSource* RepuMatri = nullptr;
};

class TFormMatriculas : public common::tFormBase {
  Q_OBJECT

 public:
  TFormMatriculas(const calc::CalcContext& ctx, const TFuentesPagina& fuentes, VehiclesPage::TEnlaces enlaces,
                  QWidget* owner = nullptr);
  ~TFormMatriculas() override;

  VehiclesPage& Pagina() { return *pagina_; }
  // The saved column layout of GridVehi (laid out on every show, saved on a
  // column move with the modify right).
  app::lists::TDisposicionRejilla& DisposicionVehi() { return *disposicion_; }
  app::lists::TPageState& EstadoPagina() { return estado_; }

  platform::grid::TDBGrid* GridVehi = nullptr;
  platform::TPageControl* PcVisualizar = nullptr;
  QLabel* PnlNumReg = nullptr;
  QLabel* LblEstado = nullptr;
  QLabel* LblControlMantto = nullptr;
  QLabel* Imagen = nullptr;
  QSplitter* Splitter = nullptr;

  // The detail grids (null without their data source).
  platform::grid::TDBGrid* GridCombusVehi = nullptr;
  platform::grid::TDBGrid* GridConductoresAsignados = nullptr;
  platform::grid::TDBGrid* GridDotacion = nullptr;
  platform::grid::TDBGrid* GridRepuMatri = nullptr;

  // Lays the detail grids out from their saved layouts (after an accepted
  // add or edit of a vehicle).
  void AplicarColumnasDetalle();
  // Their layouts, in tab order (those that exist).
  const std::vector<app::lists::TDisposicionRejilla*>& DisposicionesDetalle() const { return detalles_; }
  // The page's grids for the program's close step, which stores their
  // widths and visibility: the vehicles grid and the detail grids (under
  // the names their layouts are kept by).
  std::vector<app::shell::TGridAbierto> GridsAbiertos() const;

 protected:
  void FormShow() override;

 private:
  void CrearBarra();
  void CrearDetalle(const TFuentesPagina& fuentes);
  QPushButton* Boton(const QString& nombre, const QString& texto, const QString& accion, const QString& hint);
  // Shows what the page state holds.
  void Pintar();
  // Every title of GridVehi bold but the sorting column's.
  void TitulosOrden();

  calc::CalcContext ctx_;
  app::lists::TPageState estado_{QStringLiteral("TFormMatriculas")};
  std::unique_ptr<engine::TDataSource> fuentePropia_;
  engine::TDataSource* fuente_ = nullptr;
  std::unique_ptr<VehiclesPage> pagina_;
  class TEnlaceVehiculo;
  std::unique_ptr<TEnlaceVehiculo> enlace_;
  std::vector<std::pair<QPushButton*, QString>> botones_;
  app::lists::TDisposicionRejilla* disposicion_ = nullptr;
  std::vector<app::lists::TDisposicionRejilla*> detalles_;  // children of their grids
  bool pintando_ = false;
  bool mostrando_ = false;  // the page's FormShow runs
};

}  // namespace vehicles::forms
