/*
 * Shows a vehicle's tyre jobs in a grid with the details of the current job in tabs below, and
 * sends each action to the page controller or to a modal dialog. The constructor only builds the
 * widgets; FormShow sets the labels, restores the tab and fills in the data. Pintar redraws the
 * grid from the controller's rows and then calls MostrarActual for the details, so actions that
 * may change the rows end in Pintar. The controller holds the vehicle, the current job, the filter
 * and the open tab, and the window reads them from there.
 */
#include "app/tyres/forms/form_ruedas.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/kit/pagina_documento.h"
#include "app/tyres/forms/form_dialogos_ruedas.h"
#include "app/tyres/forms/form_ed_ruedas.h"
#include "app/tyres/forms/form_histo_ruedas.h"
#include "app/tyres/forms/hojas_ruedas.h"
#include "app/tyres/lineas_ruedas.h"
#include "common/controles_fecha.h"

namespace ruedas {

namespace {

// Field names of the grid's columns, in the same order as the captions given to CrearListaPagina
// and the eight texts built in Pintar. A column added or moved in one of the three must change in
// the others.
const char* const kColumnas[] = {"FECHA", "CANTIDAD", "KILOMETROS", "KmRueda", "HORAS", "HorasRueda", "FACTURA", "S_TALLER"};

}  // namespace

TFormRuedas::TFormRuedas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                         QWidget* owner)
    : TVentanaPagina(ctx, std::move(rutaIni), std::move(vehiculo), "FormRuedas", QString::fromUtf8("Neumáticos"),
                     owner) {
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormRuedas>(this, raiz, "PnlNumRegNeu",
                               {{"AccionAnadirNeu", "Añadir", &TFormRuedas::Anadir},
                                {"AccionEditar", "Editar", &TFormRuedas::Editar},
                                {"AccionEliminarUna", "Eliminar Seleccionada", &TFormRuedas::Eliminar},
                                {"AccionEliminarTodas", "Eliminar Todas", &TFormRuedas::EliminarTodas},
                                {"AccionImprimir", "Imprimir", &TFormRuedas::Imprimir},
                                {"AccionFiltroRuedas", "Filtrar", &TFormRuedas::Filtrar},
                                {"AccionEliminarFiltroRuedas", "Eliminar Filtro", &TFormRuedas::EliminarFiltro},
                                {"AccionPasarDatosHisto", "Pasar datos al histórico", &TFormRuedas::PasarDatosHisto},
                                {"AccionHistoRuedas", "Ver Histórico", &TFormRuedas::VerHistorico},
                                {"AccionDocEscaneadoA", "Ver documento escaneado", &TFormRuedas::VerAnverso},
                                {"AccionDocEscaneadoR", "Ver documento escaneado", &TFormRuedas::VerReverso},
                                {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormRuedas::PasaDatosExcel},
                                {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", &TFormRuedas::OcultarColumnas}});
  // The hints name actions of the bar, so they are set after the bar has been built.
  kit::PonerPistasBarra(*this, {{"AccionEliminarUna", "Eliminar Registros"},
                                {"AccionEliminarTodas", "Eliminar Registros"},
                                {"AccionFiltroRuedas", "Filtro"},
                                {"AccionEliminarFiltroRuedas", "Eliminar filtro"}});
  CrearListaPagina("GridNeu",
                   {"Fecha", "Cantidad", QString::fromUtf8("Kilómetros"), "Km. Uso", "Horas", "Horas Uso", "Factura",
                    "Taller"},
                   kColumnas);
  raiz->addWidget(grid_, 1);
  // The grid's saved layout (column order, widths, hidden columns).
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);

  auto* detalle = new QTabWidget(this);
  detalle->setObjectName("PcNotas");
  detalle->addTab(CrearHojaPosiciones(posiciones_), QString::fromUtf8("Localización"));
  const TTipoLineasRueda tipos[] = {TTipoLineasRueda::ManoObra, TTipoLineasRueda::Materiales};
  const char* nombres[] = {"Mano de Obra", "Materiales"};
  // Both line lists are built alike and embedded in their tab: lineas_[0] holds labour and
  // lineas_[1] materials. MostrarActual later points them at the current job.
  for (std::size_t i = 0; i < 2; ++i) {
    auto* hoja = new QWidget;
    detalle->addTab(hoja, QString::fromUtf8(nombres[i]));
    lineas_[i] = kit::CrearDetalleLineas(ctx_, i == 0 ? "TFormHorasRepRuedas" : "TFormRepuRuedas",
                                         DescripcionLineasRueda(tipos[i]), ini_, hoja);
    lineas_[i]->IncrustarEn(hoja);
  }
  detalle->addTab(CrearHojaImportesRueda(true), QStringLiteral("Importes"));
  detalle->addTab(kit::CrearMemo("DbmNotas", false), "Notas");
  pestanas_ = detalle;
  // Connected after all tabs are in place, because adding the first tab to an empty QTabWidget
  // already emits currentChanged. The index goes to the controller as it is (0 positions, 1
  // labour, 2 materials, 3 amounts, 4 notes), so reordering tabs changes what a remembered page
  // means.
  connect(detalle, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPagina(p); });
  raiz->addWidget(detalle);
  kit::CrearPieTotal(*raiz, "PnlInfo", "LblTotal");
  kit::EnlazarEstado(*this, estado_);
}

// The position labels are fetched at every show and not once in the constructor, so a label
// changed in the meantime appears the next time. MostrarPagina comes before the tab and the rows
// are read from the controller.
void TFormRuedas::FormShow() {
  const auto rotulos = RotulosPosiciones(ctx_);
  for (int k = 1; k <= kPosiciones; ++k) Posicion(k)->setText(rotulos[static_cast<std::size_t>(k - 1)]);
  MostrarPagina();
  {
    // Restoring the remembered tab must not come back through currentChanged as if the user had
    // switched tabs. The block ends with the braces, before the painting starts.
    const QSignalBlocker bloqueo(pestanas_);
    pestanas_->setCurrentIndex(pagina_->Pagina());
  }
  Pintar();
  // The saved column layout is applied once the rows are in the grid.
  columnas_->Aplicar();
}

void TFormRuedas::OcultarColumnas() {
  if (columnas_->OcultarVisualizar(this)) columnas_->Aplicar();
}

// Redraws everything that depends on the rows. The lambda gives one row's texts in the order of
// kColumnas; kilometres are shown without decimals.
void TFormRuedas::Pintar() {
  kit::PintarFilas(*grid_, pagina_->Filas(), pagina_->Actual(), [](const TFilaRueda& f) {
    return std::array<QString, 8>{common::TextoFecha(f.Fecha),
                                  QString::number(f.Cantidad),
                                  common::FormatearNumero(f.Kilometros, 0),
                                  common::FormatearNumero(f.KmUso, 0),
                                  common::FormatearImporte(f.Horas),
                                  common::FormatearImporte(f.HorasUso),
                                  f.Factura,
                                  f.STaller};
  });
  MostrarActual();
  grid_->setToolTip(estado_.HintRejilla("GridNeu"));
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Shows the positions and lines of the current job. If no row has the current code, the pointer is
// null and all the boxes are cleared, so no marks of an earlier job remain. Boxes count from 1 and
// Montadas from 0: position 7 reads Montadas[6].
void TFormRuedas::MostrarActual() {
  const TFilaRueda* actual = kit::FilaConCodigo(pagina_->Filas(), pagina_->Actual());
  for (int k = 1; k <= kPosiciones; ++k) {
    Posicion(k)->setChecked(actual != nullptr && actual->Montadas[static_cast<std::size_t>(k - 1)]);
  }
  for (kit::TFormLineas* l : lineas_) l->Cambiar(pagina_->Vehiculo(), pagina_->Actual());
}

// An editor that could not open is never shown, yet its result is still asked for: SinCambios runs
// whenever the job was not accepted.
void TFormRuedas::AbrirEditorEn(int modo, int rueda) {
  TFormEdRuedas editor(ctx_, modo, pagina_->Vehiculo(), rueda, this);
  if (editor.Abierto()) editor.ShowModal();
  if (!editor.Editor().Aceptado()) SinCambios();
}

void TFormRuedas::EliminarTodas() {
  pagina_->EliminarTodas();
  Pintar();
}

void TFormRuedas::Imprimir() {
  TFormFiltroListaRuedas dialogo(ctx_, pagina_->Vehiculo(), pagina_->Actual(), this);
  dialogo.ShowModal();
}

// The dialog starts from the filter in force. Cancelling returns before AplicarFiltro, so that
// filter and the rows stay as they were.
void TFormRuedas::Filtrar() {
  TFormFiltroRuedas dialogo(ctx_, pagina_->Filtro(), this);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  pagina_->AplicarFiltro(dialogo.Filtro());
  Pintar();
}

void TFormRuedas::PasarDatosHisto() { Dialogo<TFormPasaHistoRuedas>(ctx_, pagina_->Vehiculo(), this); }

void TFormRuedas::VerHistorico() {
  // Copied out of the inner block because the history window is destroyed at its end, before this
  // page takes over again.
  bool devueltos = false;
  {
    TFormHistoRuedas historico(ctx_, ini_, this);
    historico.ShowModal();
    devueltos = historico.Devueltos();
  }
  // The page's code is its own again; jobs that came back are listed.
  ctx_.estado->PantallaActual = kPaginaRuedas;
  // The rows are fetched again only if jobs came back from the history; the repaint happens either
  // way.
  if (devueltos) pagina_->Refrescar();
  Pintar();
}

void TFormRuedas::VerAnverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(true)); }

void TFormRuedas::VerReverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(false)); }

void TFormRuedas::PasaDatosExcel() {
  TFormFiltroExcelRuedas dialogo(ctx_, pagina_->Vehiculo(), this);
  dialogo.ShowModal();
  // Gives the keyboard back to the grid after the dialog closes.
  grid_->setFocus();
}

}  // namespace ruedas
