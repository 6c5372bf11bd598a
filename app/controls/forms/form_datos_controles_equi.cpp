/*
 * Adds a list of machines to the left of the inherited controls grid and makes the selected
 * machine the master of that page. A new selection goes to equipos_, and MostrarMaestro then has
 * the base page ask for it through the function given in the constructor. The list must therefore
 * be loaded before the base page is shown. It also replaces the base page's printing with listings
 * of its own, shown through MostrarInforme when set or else in the preview window.
 */
#include "app/controls/forms/form_datos_controles_equi.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/controls/caduca_controles_equi.h"
#include "app/controls/informe_controles_equi.h"
#include "common/mensajes.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace controles {

// The lambda refers to equipos_ before it is built; this holds because the base constructor only
// stores the function. ctx_equi_ must be initialised before equipos_, which is built on it.
TFormDatosControlesEqui::TFormDatosControlesEqui(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner)
    : TFormDatosControles(LadoEquipos(), ctx, rutaIni, [this] { return equipos_.Equipo(); }, owner),
      ctx_equi_(ctx),
      equipos_(ctx_equi_, rutaIni) {
  // The machines' list takes the left of the controls grid.
  auto* raiz = qobject_cast<QVBoxLayout*>(layout());
  // The position is taken before the grid is removed, so the splitter lands in the same place
  // between the bar and the footer.
  const int indice = raiz->indexOf(Grid());
  // This only takes the grid out of the layout; the widget lives on and the splitter becomes its
  // parent below.
  raiz->removeWidget(Grid());
  auto* division = new QSplitter(Qt::Horizontal, this);
  division->setObjectName("Splitter1");
  auto* izquierda = new QWidget;
  izquierda->setObjectName("PnlEquipos");
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  num_equi_ = new QLabel;
  num_equi_->setObjectName("PnlNumRegEqui");
  iz->addWidget(num_equi_);
  grid_equi_ =
      kit::CrearRejillaLista("GridEqui", {"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo"});
  iz->addWidget(grid_equi_, 1);
  division->addWidget(izquierda);
  division->addWidget(Grid());
  // Extra width goes to index 1, the controls grid.
  division->setStretchFactor(1, 1);
  raiz->insertWidget(indice, division, 1);

  // "Imprimir" offers its two listings as a drop-down.
  if (auto* imprimir = findChild<QToolButton*>("AccionImprimir")) {
    auto* menu = new QMenu(imprimir);
    menu->setObjectName("PmImprimir");
    menu->addAction("Equipo Seleccionado", this, [this] { ImprimirControles(true); })->setObjectName("AccionImprimeUno");
    menu->addAction("Todos los Equipos", this, [this] { ImprimirControles(false); })->setObjectName("AccionImprimeTodos");
    menu->addAction("Renovaciones Pendientes", this, [this] { ImprimirCaducados(); })
        ->setObjectName("AccionImprimeCaducados");
    imprimir->setMenu(menu);
    // With this mode only the arrow opens the menu; the button itself still runs Imprimir, which
    // ends in ImprimirLado for the selected machine.
    imprimir->setPopupMode(QToolButton::MenuButtonPopup);
  }
  ImprimirLado = [this] { ImprimirControles(true); };
  // Ignores changes caused by PintarEquipos and rows outside the list, such as the -1 reported
  // when the grid has no current cell.
  connect(grid_equi_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = equipos_.Filas();
    if (pintando_equi_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    equipos_.ElegirEquipo(filas[static_cast<std::size_t>(fila)].Codigo);
    MostrarMaestro();
  });
  // The machine may have changed in the editor, so the list is reloaded and painted before the
  // controls are shown for it.
  connect(grid_equi_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (EditarEquipo) EditarEquipo(equipos_.Equipo());
    equipos_.Refrescar();
    PintarEquipos();
    MostrarMaestro();
  });
}

// Machines come first because the base FormShow asks equipos_ for the master.
void TFormDatosControlesEqui::FormShow() {
  equipos_.Mostrar();
  PintarEquipos();
  ctx_equi_.estado->PantallaEquiActual = kPaginaControlesEqui;
  TFormDatosControles::FormShow();
}

// Fills the print data, previews the report if there are rows, and empties the data again. The
// page's filter applies to one machine and to all alike.
void TFormDatosControlesEqui::ImprimirControles(bool uno) {
  try {
    const std::string condicion = CondicionMaquinasRegistro(ctx_equi_.estado->RutaConfigIni());
    if (LlenarControlesEquiImprimir(ctx_equi_, uno, equipos_.Equipo(), condicion, Pagina().Tipo, Pagina().Desde,
                                   Pagina().Hasta) > 0) {
      const platform::report::PreparedReport informe = InformeControlesEqui(ctx_equi_);
      if (MostrarInforme) {
        MostrarInforme(informe);
      } else {
        common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Controles de Equipos"));
      }
    }
  } catch (...) {
    // The failure path empties the data itself and returns, so the call at the end serves only the
    // normal path.
    VaciarControlesEquiImprimir(ctx_equi_);
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
    return;
  }
  VaciarControlesEquiImprimir(ctx_equi_);
}

// Uses a fresh list of notices, so neither the selected machine nor the page's filter narrows it.
void TFormDatosControlesEqui::ImprimirCaducados() {
  TListaCaducaControlesEqui avisos(ctx_equi_, ctx_equi_.estado->RutaConfigIni());
  avisos.Refrescar();
  if (avisos.Filas().empty()) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return;
  }
  const platform::report::PreparedReport informe = InformeCaducaControlesEqui(ctx_equi_, avisos.Filas());
  if (MostrarInforme) {
    MostrarInforme(informe);
  } else {
    common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Controles de Equipos para Renovar"));
  }
}

// The flag keeps setCurrentCell from acting as a user's selection, which would reload the controls
// in the middle of painting. Callers show the master themselves afterwards.
void TFormDatosControlesEqui::PintarEquipos() {
  pintando_equi_ = true;
  const auto& filas = equipos_.Filas();
  grid_equi_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const equipos::TFilaEquipo& f = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {f.Matricula, f.CodEquipo, f.Tipo, common::FormatearNumero(f.Horas, 2)};
    for (int c = 0; c < 4; ++c) grid_equi_->setItem(i, c, new QTableWidgetItem(textos[c]));
    grid_equi_->item(i, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  const int actual = equipos_.FilaActual();
  // A negative index means no machine is current, and the grid's cell is then left as it is.
  if (actual >= 0) grid_equi_->setCurrentCell(actual, 0);
  grid_equi_->resizeColumnsToContents();
  grid_equi_->setToolTip(equipos_.Pista());
  num_equi_->setText(equipos_.TextoNumRegistros());
  pintando_equi_ = false;
}

}  // namespace controles
