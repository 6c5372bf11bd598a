// TFormPrincipal: the fleet program's main window. A tool bar with the
// module buttons and the notices button, the vehicle panel (PnlMatri with
// GridMatri, beside SplitterMatri) and the page control PcPrincipal with one
// page per module (equipment with its inner PcEquiposEqui). Module pages come
// from the module windows (IVentanasModulos); a module not built yet shows a
// placeholder (the vehicles page: the read-only vehicle list GridVehi).
// The actions are slots over the Qt-free rules of app/shell.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "app/shell/cierre.h"
#include "app/shell/programa.h"
#include "app/shell/servicios.h"
#include "app/shell/ventanas_modulos.h"
#include "common/form_base.h"
#include "schema/estructura/mantenimiento_tablas.h"

class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

namespace common {
class TFormBuscarTexto;
}
namespace platform {
class TPageControl;
}
namespace platform::grid {
class TDBGrid;
}

namespace app::shell::forms {

// The four backup actions: a copy of the local data (the first one also
// remembered as the installation's last backup) or a restore of the shared
// or of the local data.
enum class TCopiaSeguridad { Salvar, SalvarLocales, Restaurar, RestaurarLocales };

class TFormPrincipal : public common::tFormBase {
  Q_OBJECT
 public:
  explicit TFormPrincipal(TPrograma& programa, QWidget* owner = nullptr);
  ~TFormPrincipal() override;

  // After the start-up: binds the grids, applies the parameters to the
  // pages and panels, shows the vehicles page and checks the notices.
  void Preparar();

  IVentanasModulos* Ventanas = nullptr;
  IDisenoGrids* Disenos = nullptr;

  // ---- Components
  QToolBar* TbPrincipal = nullptr;
  QToolButton* BtnTareasPdtes = nullptr;
  QMenu* MenuAvisos = nullptr;
  platform::TPageControl* PcPrincipal = nullptr;
  platform::TPageControl* PcEquiposEqui = nullptr;
  QWidget* PnlMatri = nullptr;
  QSplitter* SplitterMatri = nullptr;
  platform::grid::TDBGrid* GridMatri = nullptr;
  platform::grid::TDBGrid* GridVehi = nullptr;
  QLabel* PnlNumReg = nullptr;
  // GridMatri's pop-up menu: the vehicle actions (EntradasPmMatriculas).
  QMenu* PmMatriculas = nullptr;
  QToolButton* Boton(const QString& nombre) const;

  // ---- Routines of the main window
  void MostrarModulo(std::uint8_t codigo);
  void DesmarcarBotonesPrincipal();
  void MostrarPanelMatriculas();
  void MuestraNumRegistros();
  void RefrescarAvisos();
  const TAvisos& Avisos() const { return avisos_; }
  // The grids open now (their layouts are kept at close).
  std::vector<TGridAbierto> GridsAbiertos() const;

  // After a filter or a deletion: the page on screen (PantallaActual,
  // PantallaEquiActual) refreshed by the list services, the count shown.
  void RefrescarPaginaActual();

  // Repair and backup (keep PantallaActual; the databases are closed while
  // the window works and open again afterwards).
  void MantenerTablas(schema::estructura::TOperacionMantenimiento operacion);
  void CopiaSeguridad(TCopiaSeguridad copia);

  // The close: asks (when `preguntar`), then the close sequence. False when
  // the user chose to stay.
  bool Cerrar(bool preguntar);
  bool Cerrada() const { return cerrada_; }
  // After a lost connection: close without the steps that need the server.
  void ConexionPerdida();

 public slots:
  void AccionEditarMatriExecute();
  void AccionAnadirMatriExecute();
  void AccionEliminarMatriExecute();
  // The text search over the vehicle list: a new one, or the last text
  // again after the current vehicle.
  void AccionBuscaMatriExecute(bool repetir);
  void AccionOcultarColumnasExecute();
  // The vehicle actions enabled by the list's rows, filter and search.
  void ActualizarAccionesMatri();
  void AccionConfiguracionExecute();
  void AccionBorrarDatosDePruebaExecute();
  void AccionPersonalExecute();
  void BtnTareasPdtesClick();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void CrearAcciones();
  void CrearPaginas();
  void CrearPanelMatriculas(QWidget* padre);
  // The vehicle panel's columns grow to show their rows whole.
  void AnchoPanelMatriculas();
  QWidget* Marcador(const QString& titulo);
  bool ConDerechos(bool permitido);
  void Filtrar(TAccionFiltro filtro);
  // The vehicle picked in the panel (0 with none).
  int VehiculoPanel() const;
  // The module page on screen is shown again for the vehicle picked in the
  // panel when it is another than the one it shows.
  void SeguirVehiculo();

  class TEnlaceVehiculo;
  TPrograma& programa_;
  // The panel's moves, after each one of which SeguirVehiculo runs once the
  // event loop is free (a run of moves shows the page once).
  std::unique_ptr<TEnlaceVehiculo> enlace_vehiculo_;
  int vehiculo_pagina_ = 0;
  bool seguir_pendiente_ = false;
  std::map<QString, QToolButton*> botones_;
  std::map<QString, QAction*> acciones_botones_;
  QAction* accion_avisos_ = nullptr;
  TAvisos avisos_;
  bool cerrada_ = false;
  bool perdida_ = false;
  bool buscado_ = false;
  // The search dialog when the program made none.
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
};

}  // namespace app::shell::forms
