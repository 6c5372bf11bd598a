/*
 * Shows the machines beside the refuellings of the chosen one, with one sheet per fuel line, and
 * runs the page's commands. equipos_ holds the machine list and its choice, pagina_ the sheets,
 * filter and totals, and actual_ the code of the refuelling that edit and delete act on. After a
 * command the window repaints from those two models: Pintar redraws the machines and then calls
 * PintarCombus for the refuellings. The flag pintando_ is set while painting, so that signals
 * raised by filling the grids are not taken for the user's choices.
 */
#include "app/equipfuel/forms/form_combus_equi.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/equipfuel/aceptar_historico_combus_equi.h"
#include "app/equipfuel/exportar_combus_equi.h"
#include "app/equipfuel/forms/form_ed_combus_equi.h"
#include "app/equipfuel/forms/form_filtro_combus_equi.h"
#include "app/equipfuel/forms/form_histo_combus_equi.h"
#include "app/equipfuel/forms/rejilla_combus_equi.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/equipfuel/informe_combus_equi.h"
#include "app/equipfuel/informe_grupos_combus_equi.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_peticion.h"
#include "app/kit/forms/elegir_excel.h"
#include "app/kit/forms/pestanas_paginas.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/lists/forms/columnas_lineas.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"
#include "platform/grid/header_titles.h"

namespace equipfuel {

namespace {

// The fields of the machines grid's columns.
constexpr const char* kCamposEquiCombus[] = {"MATRI_EQUI", "COD_EQUIPO", "S_TIPO_EQUI", "HORAS_TRABAJO",
                                             "S_MATRI_VEHI"};

}  // namespace

TFormCombusEqui::TFormCombusEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), equipos_(ctx_, ini, true), pagina_(ctx_, ini) {
  setObjectName("FormCombusEqui");
  setWindowTitle("Combustible");
  auto* raiz = new QVBoxLayout(this);
  // The names given here are looked up again with findChild, in this constructor and in
  // PintarCombus, and the result is used without a null test. Renaming a button means changing it
  // in those places too.
  num_combus_ = kit::CrearBarra<TFormCombusEqui>(
      this, raiz, "PnlNumRegCombus",
      {{"AccionAnadir", "Añadir", &TFormCombusEqui::Anadir},
       {"AccionEditar", "Editar", &TFormCombusEqui::Editar},
       {"AccionEliminar", "Eliminar", &TFormCombusEqui::Eliminar},
       {"AccionImprimirCombusEqui", "Imprimir", &TFormCombusEqui::Imprimir},
       {"AccionFiltroCombusEqui", "Filtro", &TFormCombusEqui::Filtrar},
       {"AccionEliminarFiltroCombusEqui", "Eliminar Filtro", &TFormCombusEqui::EliminarFiltro},
       {"AccionEntraCombusDepo", "Entrada de Combustible", &TFormCombusEqui::EntradaCombus},
       {"AccionSaleCombusDepo", "Salida de Combustible", &TFormCombusEqui::SalidaCombus},
       {"AccionStockCombusDepo", "Stock de Combustible", &TFormCombusEqui::StockCombus},
       {"AccionPasarDatosHistoCombus", "Pasar datos al histótico", &TFormCombusEqui::PasarHistorico},
       {"AccionHistoricoCombus", "Histórico de Combustible", &TFormCombusEqui::VerHistorico},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormCombusEqui::ExportarExcel}});
  findChild<QToolButton*>("AccionAnadir")->setToolTip("Añadir Registro");
  findChild<QToolButton*>("AccionEditar")->setToolTip("Editar Registro");
  findChild<QToolButton*>("AccionEliminar")->setToolTip("Eliminar Registro");

  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  grid_equi_ = kit::CrearRejillaFilas("GridEqui", {"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo",
                                            "Matrícula Vehículo"});
  grid_equi_->setToolTip("Doble Click para editar registro");
  QWidget* izquierda = equipos::PanelEquipos(grid_equi_, num_equipos_, "PnlEquipos");
  izquierda->setMinimumWidth(kAnchoMinEquiposCombusEqui);
  izquierda->setMaximumWidth(kAnchoMaxEquiposCombusEqui);
  division_ = division;
  // The width is recorded only when the splitter moves outside painting, so placing the panel from
  // its saved width does not write it back.
  connect(division, &QSplitter::splitterMoved, this, [this, izquierda] {
    if (!pintando_) pagina_.MoverEquipos(izquierda->width());
  });
  // A title of the machines orders them (the equipment pages' order).
  connect(grid_equi_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // The header reports the logical column, so the index still matches kCamposEquiCombus after
    // the user has moved columns. That array must follow the order of the titles given to the
    // grid.
    if (columna >= 0 && columna < static_cast<int>(std::size(kCamposEquiCombus)) &&
        equipos_.ClickTitulo(QLatin1String(kCamposEquiCombus[static_cast<std::size_t>(columna)])))
      Pintar();
  });
  columnas_equi_ = kit::ColumnasConPeticion(
      ctx_, *grid_equi_, "AccionOcultarColumnasEqui", QStringLiteral("Ocultar/Visualizar Columnas"), [] {
        return kit::TPeticionColumnas{QStringLiteral("fConfigGridEquiCombus"), kPaginaCombusEqui};
      });
  // The machines' pop-up: the register's commands, then the column chooser.
  grid_equi_->removeAction(columnas_equi_->Accion());
  menu_equipos_ = new equipos::TMenuEquiposRejilla(ctx_, *grid_equi_, *this, menu_, [this] { Pintar(); });
  // RefrescarAvisos is tested when the call comes, not now, so the owner may set it after the
  // window is built.
  menu_equipos_->RefrescarAvisos = [this] {
    if (RefrescarAvisos) RefrescarAvisos();
  };
  connect(grid_equi_, &QTableWidget::cellDoubleClicked, this, [this] { menu_equipos_->Editar(); });
  grid_equi_->addAction(columnas_equi_->Accion());
  division->addWidget(izquierda);

  auto* derecha = new QWidget;
  auto* de = new QVBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  pestanas_ = new QTabWidget;
  pestanas_->setObjectName("PcCombusEqui");
  const QStringList titulos = TitulosCombusEqui();
  // All three grids are built once and their tabs start hidden; painting shows those the chosen
  // machine has. Grid and tab positions run from 0 while fuel lines run from 1.
  for (int n = 1; n <= 3; ++n) {
    QTableWidget* grid = kit::CrearRejillaFilas("GridCombusEqui" + QString::number(n), titulos);
    grid->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
      if (pagina_.ClickTitulo(columna)) PintarCombus();
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int fila) {
      // filas_ holds only the rows of the sheet painted last, so the row is checked against it
      // before its code is taken. Changes of cell caused by painting are ignored.
      if (pintando_ || fila < 0 || fila >= static_cast<int>(filas_.size())) return;
      actual_ = filas_[static_cast<std::size_t>(fila)].codigo;
    });
    grids_[static_cast<std::size_t>(n - 1)] = grid;
    // The lambda asks pagina_ for the line when the chooser opens, so the request names the sheet
    // active then.
    columnas_[static_cast<std::size_t>(n - 1)] = kit::ColumnasConPeticion(
        ctx_, *grid, "AccionOcultarColunmasCombusEqui", QStringLiteral("Ocultar/Visualizar Columnas"),
        [this] {
          return kit::TPeticionColumnas{
              .Bandera = {}, .Modulo = kPaginaCombusEqui, .CombusEqui = pagina_.Linea()};
        });
    pestanas_->addTab(grid, QString::number(n));
    pestanas_->setTabVisible(n - 1, false);
  }
  // Connected after the tabs are added, because the first addTab already changes the current page
  // and that change must not reach pagina_.
  connect(pestanas_, &QTabWidget::currentChanged, this, [this](int pagina) {
    if (pintando_) return;
    // The model changes sheet before the repaint, which takes its line and rows from pagina_. The
    // chosen record is dropped, as it was chosen on another sheet.
    pagina_.ActivarPagina(pagina);
    if (pagina >= 0 && pagina < 3) Columnas(pagina + 1)->AplicarAlMostrar();
    actual_ = 0;
    PintarCombus();
  });
  de->addWidget(pestanas_, 1);
  QWidget* panel = PanelTotalesCombusEqui(totales_);
  de->addWidget(panel);
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  info_ = new QLabel;
  info_->setObjectName("LblDatosEqui");
  raiz->addWidget(info_);

  // The dialogs also as actions (the scripted run opens them by name).
  const std::pair<const char*, void (TFormCombusEqui::*)()> acciones[] = {
      {"AccionFiltroCombusEqui", &TFormCombusEqui::Filtrar},
      {"AccionImprimirCombusEqui", &TFormCombusEqui::Imprimir},
      {"AccionPasarDatosHistoCombus", &TFormCombusEqui::PasarHistorico},
      {"AccionHistoricoCombus", &TFormCombusEqui::VerHistorico},
      {"AccionPasaDatosExcel", &TFormCombusEqui::ExportarExcel},
      {"AccionStockCombusDepo", &TFormCombusEqui::StockCombus}};
  // Each action takes its caption from the button of the same name, so every entry must also be in
  // the bar above. The method pointer is copied into the lambda, because the array ends with the
  // constructor while the actions stay.
  for (const auto& [nombre, metodo] : acciones) {
    Acciones().Add({nombre, findChild<QToolButton*>(nombre)->text()});
    Acciones().OnExecute(nombre, [this, metodo = metodo] { (this->*metodo)(); });
  }
  connect(grid_equi_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = equipos_.Filas();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    // The choice goes to equipos_ first, since PintarCombus asks it which machine to show. actual_
    // is cleared because it names a refuelling of the machine just left.
    equipos_.ElegirEquipo(filas[static_cast<std::size_t>(fila)].Codigo);
    actual_ = 0;
    PintarCombus();
  });
}

TFormCombusEqui::~TFormCombusEqui() = default;

// Loads the machines and the page's saved settings, then places the splitter, then paints. The
// panel's width comes from those settings, so they must be read before the sizes are set.
void TFormCombusEqui::FormShow() {
  common::EjecutarProtegido([&] {
    equipos_.Mostrar();
    pagina_.LeerConfiguracion();
    return true;
  });
  // The machines panel at its saved width.
  pintando_ = true;
  // Settles the layout now, so that the splitter already has its real width for the sum in the
  // next step.
  layout()->activate();
  // With a splitter 1200 wide and a saved panel of 400 the sides get 400 and 800. The right side
  // is never given less than 1, even when the window is narrower than the panel.
  division_->setSizes({pagina_.AnchoEquipos(), std::max(1, division_->width() - pagina_.AnchoEquipos())});
  pintando_ = false;
  // Shared program state: the column chooser's requests read which equipment page is shown from
  // here.
  ctx_.estado->PantallaEquiActual = kPaginaCombusEqui;
  Pintar();
}

// Redraws the machines, their count and the title that marks the order, then the refuellings.
void TFormCombusEqui::Pintar() {
  pintando_ = true;
  equipos::PintarRejillaEquipos(*grid_equi_, equipos_);
  QStringList campos;
  for (const char* c : kCamposEquiCombus) campos << QLatin1String(c);
  platform::grid::BoldTitlesBut(*grid_equi_, equipos_.TituloNormal(campos));
  num_equipos_->setText(QString::number(equipos_.Filas().size()));
  menu_equipos_->Actualizar();
  // Cleared before PintarCombus, which sets and clears the same flag itself. The flag does not
  // count nested uses, so a call made inside the guarded part would end the guard early.
  pintando_ = false;
  PintarCombus();
}

void TFormCombusEqui::BuscarEquipo() { menu_equipos_->Buscar(); }
void TFormCombusEqui::BuscarSiguienteEquipo() { menu_equipos_->BuscarSiguiente(); }

// Brings the right side in line with the chosen machine: tabs, rows, totals, information line and
// buttons. pagina_ is told the machine first, because everything read from it afterwards depends
// on that.
void TFormCombusEqui::PintarCombus() {
  pintando_ = true;
  // The sheet chosen stays while the machine shows it.
  pagina_.Equipo(equipos_.Equipo());
  const calc::TPaginas& p = pagina_.Paginas();
  kit::PintarPestanasPaginas(*pestanas_, p);
  columnas_equi_->AplicarAlMostrar();
  // activa counts from 0 and the layouts from 1, so active page 0 uses layout 1; a negative value
  // means there is no sheet to lay out.
  if (p.activa >= 0) Columnas(p.activa + 1)->AplicarAlMostrar();
  filas_ = pagina_.Filas();
  const int linea = pagina_.Linea();
  if (linea > 0) {
    QTableWidget* grid = Grid(linea);
    // The grid tries the code chosen before and answers the one to keep, which becomes the record
    // for the next edit or delete.
    actual_ = PintarFilasCombusEqui(*grid, filas_, actual_);
    grid->setToolTip(pagina_.HayFiltro() ? QStringLiteral("Filtro aplicado:")
                                         : QStringLiteral("DOBLE CLICK para Editar Registro"));
  } else {
    // With no sheet there is nothing to choose, and a code of 0 makes Editar and Eliminar stop.
    actual_ = 0;
  }
  PintarTotalesCombusEqui(totales_, pagina_.Totales(), !filas_.empty());
  num_combus_->setText(QString::number(filas_.size()));
  info_->setText(pagina_.LineaInfo());
  const bool hay = !filas_.empty();
  // Adding needs only a machine, while editing and deleting need at least one row on the sheet.
  findChild<QToolButton*>("AccionAnadir")->setEnabled(equipos_.Equipo() != 0);
  findChild<QToolButton*>("AccionEditar")->setEnabled(hay);
  findChild<QToolButton*>("AccionEliminar")->setEnabled(hay);
  findChild<QToolButton*>("AccionEliminarFiltroCombusEqui")->setEnabled(pagina_.HayFiltro());
  // These three commands belong to the main window and stay disabled until it has supplied
  // AccionPrincipal.
  for (const char* nombre : {"AccionEntraCombusDepo", "AccionSaleCombusDepo", "AccionStockCombusDepo"})
    findChild<QToolButton*>(nombre)->setEnabled(static_cast<bool>(AccionPrincipal));
  pintando_ = false;
}

// Runs the editor for modo 1 add, 2 edit or 3 delete; the number is cast to TModoEdicion, so the
// callers' numbers must match that type. The repaint at the end follows a cancelled editor as
// well.
void TFormCombusEqui::AbrirEditor(int modo) {
  common::EjecutarProtegido([&] {
    // Built inside the protected call because its constructor raises when the machine or its fuel
    // line is missing. A page of -1 becomes 0, and an add passes code 0 whatever record is chosen.
    // The window works on this object, which is declared first and so outlives it.
    TEdicionCombusEqui edicion(ctx_, static_cast<TModoEdicion>(modo), equipos_.Equipo(),
                               std::max(pagina_.PaginaActiva(), 0), modo == 1 ? 0 : actual_, pagina_.FiltroCalculo());
    TFormEdCombusEqui ventana(edicion, this);
    ventana.ShowModal();
    if (ventana.Aceptado()) {
      // After an add or an edit the saved record's code is kept, so the repaint can choose it
      // again; after a delete there is none to keep.
      actual_ = modo == 3 ? 0 : edicion.Codigo();
      if (RefrescarAvisos) RefrescarAvisos();
    }
    return true;
  });
  // The machine's hours may have risen.
  equipos_.Refrescar(equipos_.Equipo());
  Pintar();
}

void TFormCombusEqui::Anadir() {
  if (pagina_.PuedeAnadir()) AbrirEditor(1);
}

void TFormCombusEqui::Editar() {
  // The page's own check comes first and receives the row count; only then is a chosen record
  // required, since rows may be shown without one.
  if (pagina_.PuedeEditar(filas_.size()) && actual_ > 0) AbrirEditor(2);
}

void TFormCombusEqui::Eliminar() {
  if (pagina_.PuedeEliminar(filas_.size()) && actual_ > 0) AbrirEditor(3);
}

void TFormCombusEqui::Filtrar() {
  TFormFiltroCombusEqui dialogo(ctx_, pagina_.Criterios(), this);
  // The criteria reach the page only when the dialog is accepted. The repaint follows in both
  // cases and after a cancel shows the same filter as before.
  if (dialogo.ShowModal() == QDialog::Accepted) pagina_.FiltroAceptado(dialogo.Criterios());
  PintarCombus();
}

void TFormCombusEqui::EliminarFiltro() {
  pagina_.EliminarFiltro();
  PintarCombus();
}

void TFormCombusEqui::Imprimir() {
  // The report's criteria start empty at each opening, whatever the page's filter.
  TFormFiltroCombusEqui dialogo(ctx_, app::lists::TCriteriosCombus{}, this, TUsoCriteriosEqui::Informe);
  // Runs from the dialog while it is open, so capturing dialogo by reference holds: ShowModal
  // returns before the dialog is destroyed.
  dialogo.Ejecutar = [this, &dialogo](bool seleccionado, const app::lists::TCriteriosCombus& criterios) {
    common::EjecutarProtegido([&] {
      const int tipo = dialogo.TipoListado();
      // Machine 0 stands for every machine. An empty result opens no preview.
      const auto informe =
          GenerarInformeCombusEqui(ctx_, {seleccionado ? equipos_.Equipo() : 0, criterios, tipo});
      // The title follows from the listing type together with the criteria, so it is worked out
      // from the same values the report was given.
      const TTipoInformeCombusEqui elegido = TipoInformeCombusEqui(tipo, criterios.Deposito, criterios.Surtidor,
                                                                   criterios.FormaPago, criterios.RepostadoPor);
      if (informe) common::MostrarVistaPreviaPreparada(*informe, TituloInformeCombusEqui(elegido));
      return true;
    });
  };
  dialogo.ShowModal();
}

void TFormCombusEqui::ExportarExcel() {
  TFormFiltroCombusEqui dialogo(ctx_, pagina_.Criterios(), this, TUsoCriteriosEqui::Excel);
  dialogo.Ejecutar = [this, &dialogo](bool seleccionado, const app::lists::TCriteriosCombus& criterios) {
    // A chooser supplied from outside replaces the file dialog, which otherwise starts in the
    // program's folder.
    const auto elegir = ElegirArchivoExcel ? ElegirArchivoExcel : [this] {
      return kit::ElegirArchivoExcel(this, QCoreApplication::applicationDirPath());
    };
    common::EjecutarProtegido([&] {
      // Lives only for this run, so the progress window goes away when the export ends or raises.
      kit::TVentanaProgreso progreso;
      platform::spreadsheet::TDesktopDocumentOpener escritorio;
      // With a supplied chooser the opener is null, so a run without a user does not start the
      // desktop's spreadsheet program.
      ExportarCombusEquiExcel(ctx_, {seleccionado ? equipos_.Equipo() : 0, dialogo.ConHistorico(), criterios}, elegir,
                              ElegirArchivoExcel ? nullptr : &escritorio, nullptr, &progreso);
      return true;
    });
  };
  dialogo.ShowModal();
}

void TFormCombusEqui::PasarHistorico() {
  TFormFiltroCombusEqui dialogo(ctx_, pagina_.Criterios(), this, TUsoCriteriosEqui::PasaHisto);
  dialogo.Ejecutar = [this](bool seleccionado, const app::lists::TCriteriosCombus& criterios) {
    common::EjecutarProtegido([&] {
      kit::TVentanaProgreso progreso;
      // The rights check and the question happen inside this call, so the progress object already
      // exists while they are shown.
      AceptarPasarCombusEquiHistorico(ctx_, seleccionado ? equipos_.Equipo() : 0, criterios, &progreso);
      return true;
    });
    // The chosen refuelling may have just left for the history, so its code is dropped before the
    // page behind the dialog is repainted.
    actual_ = 0;
    PintarCombus();
  };
  dialogo.ShowModal();
  PintarCombus();
}

void TFormCombusEqui::VerHistorico() {
  {
    // The inner block destroys the history window before the shared state is set again, so nothing
    // it does on closing can overwrite the page number.
    TFormHistoCombusEqui ventana(ctx_, ini_, this);
    ventana.ShowModal();
  }
  // Names this page again as the one shown, whatever the history window left there. The rows are
  // then read afresh, since a return from history may have added some.
  ctx_.estado->PantallaEquiActual = kPaginaCombusEqui;
  actual_ = 0;
  PintarCombus();
}

void TFormCombusEqui::EntradaCombus() {
  // The notices are refreshed only when the main window's command answers true and a refresher has
  // been set. The repaint follows regardless.
  if (AccionPrincipal && AccionPrincipal("AccionEntraCombus") && RefrescarAvisos) RefrescarAvisos();
  PintarCombus();
}

void TFormCombusEqui::SalidaCombus() {
  // The create right is checked here, before the command is handed to the main window; without
  // AccionPrincipal the check is not made and no message appears.
  if (AccionPrincipal && kit::ConDerecho(ctx_, ctx_.estado->fCrear())) AccionPrincipal("AccionSaleCombus");
  PintarCombus();
}

void TFormCombusEqui::StockCombus() {
  // The stock command follows the entry's pattern: a true answer refreshes the notices, and the
  // sheet is repainted whatever the answer.
  if (AccionPrincipal && AccionPrincipal("AccionStockCombus") && RefrescarAvisos) RefrescarAvisos();
  PintarCombus();
}

}  // namespace equipfuel
