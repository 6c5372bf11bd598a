/*
 * Shows the machines' register as a grid with a detail pane, and runs the toolbar's commands on
 * the current machine. The rows, the current machine, the sorting and the saved settings live in
 * pagina_; the widgets only mirror them. A command typically changes pagina_ or opens a dialog,
 * then calls Pintar, which fills the grid and ends with PintarDetalle. The flag pintando_ mutes
 * the grid and tab handlers while code moves them, so a repaint is not taken for a user's choice.
 */
#include "app/equipment/forms/form_equipos.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/borrar_equipo.h"
#include "app/equipment/forms/form_ed_equipos.h"
#include "app/equipment/forms/form_filtro_equipos.h"
#include "app/equipment/forms/form_intervalos_equi.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/informe_equipos.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "common/buscar_texto.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"
#include "platform/grid/header_titles.h"

namespace equipos {

// Members are built in the order of their declaration: ctx_ first, because pagina_ is given this
// form's own copy, and ini_ before pagina_, because the text is copied into ini_ and only then
// moved on. Declaring pagina_ earlier would break both.
TFormEquipos::TFormEquipos(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), pagina_(ctx_, std::move(ini)) {
  setObjectName("FormEquipos");
  setWindowTitle("Equipos");
  auto* raiz = new QVBoxLayout(this);
  // The names given here are what Pintar and BuscarEquipo look up with findChild. A name changed
  // in one place only gives a null pointer there.
  num_ = kit::CrearBarra<TFormEquipos>(
      this, raiz, "PnlRegEqui",
      {{"AccionAnadeEquipo", "Añadir", &TFormEquipos::Anadir},
       {"AccionEditaEquipo", "Editar", &TFormEquipos::Editar},
       {"AccionEliminaEquipo", "Eliminar", &TFormEquipos::Eliminar},
       {"AccionBuscarEquipo", "Buscar", &TFormEquipos::Buscar},
       {"AccionBuscarSiguienteEqui", "Buscar Siguiente", &TFormEquipos::BuscarSiguiente},
       {"AccionImprimir", "Imprimir", &TFormEquipos::Imprimir},
       {"AccionFiltroEqui", "Filtro", &TFormEquipos::Filtro},
       {"AccionEliminarFiltroEqui", "Eliminar Filtro", &TFormEquipos::EliminarFiltro},
       {"AccionIntervalosEqui", "Intervalos de Mantenimiento", &TFormEquipos::Intervalos},
       {"AccionOcultarColumnasEqui", "Ocultar/Visualizar columnas", &TFormEquipos::OcultarColumnas}});
  division_ = new QSplitter(Qt::Vertical, this);
  division_->setObjectName("Splitter2");
  raiz->addWidget(division_, 1);
  QStringList titulos;
  for (const TColumnaEquipos& c : ColumnasEquipos()) titulos << QString::fromUtf8(c.titulo);
  GridEquipos = RejillaListaEqui("GridEquipos", titulos);
  // Bold is set before measuring, because bold titles are wider and would be cut in columns
  // measured with the normal font.
  QFont negrita = GridEquipos->horizontalHeader()->font();
  negrita.setBold(true);
  GridEquipos->horizontalHeader()->setFont(negrita);
  platform::grid::WidenToTitles(*GridEquipos);  // in the bold titles' width
  division_->addWidget(GridEquipos);
  // The record navigator beside the buttons.
  if (QLayout* barra = raiz->itemAt(0)->layout()) {
    QWidget* navegador = kit::NavegadorRejilla(this, *GridEquipos, "DBNavigator1");
    navegador->setToolTip("Navegador para matriculas");
    barra->addWidget(navegador);
  }
  detalle_ = new QTabWidget;
  detalle_->setObjectName("PcBdAux");
  datos_tec_ = new QPlainTextEdit;
  datos_tec_->setObjectName("DbmDatosTec");
  datos_tec_->setReadOnly(true);
  datos_tec_->setFrameShape(QFrame::NoFrame);
  combus_ = RejillaListaEqui("DBGrid4", {"Orden", "Combustible", "Propio"});
  intervalos_ = RejillaListaEqui("GridIntervalosEqui", {"Tarea", "Meses", "Días", "Horas"});
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setFrameShape(QFrame::NoFrame);
  // Same order as PestanasEquipo(). The tab's index is also what CambiarPestana receives and
  // FormShow restores, so moving a page changes what a stored index opens.
  QWidget* hojas[] = {datos_tec_, combus_, intervalos_, notas_};
  for (int i = 0; i < 4; ++i) detalle_->addTab(hojas[i], PestanasEquipo()[i]);
  division_->addWidget(detalle_);
  // Extra height goes to the grid when the window grows; the detail pane has no stretch of its
  // own.
  division_->setStretchFactor(0, 1);
  columnas_ = new kit::TColumnasAlmacen(ctx_, *GridEquipos, PeticionColumnasEquipos());

  // Grid row i is row i of Filas(), which holds because the grid is not sorted by itself. Row -1,
  // sent when there is no current cell, is ignored.
  connect(GridEquipos, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (pintando_ || fila < 0 || fila >= static_cast<int>(pagina_.Filas().size())) return;
    pagina_.ElegirEquipo(pagina_.Filas()[fila].Codigo);
    PintarDetalle();
  });
  connect(GridEquipos, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // Sorting is done by pagina_ and the rows are then painted again. The titles are updated too,
  // since another column may now be the sorting one.
  connect(GridEquipos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna < 0 || columna >= static_cast<int>(ColumnasEquipos().size())) return;
    pagina_.ClickTitulo(ColumnasEquipos()[columna].campo);
    TitulosOrden();
    Pintar();
  });
  connect(detalle_, &QTabWidget::currentChanged, this, [this](int pestana) {
    if (!pintando_) pagina_.CambiarPestana(pestana);
  });
  // Only dragging the handle emits this signal, so the setSizes in FormShow is not recorded. The
  // second size is the detail pane's height.
  connect(division_, &QSplitter::splitterMoved, this, [this] {
    const QList<int> tamanos = division_->sizes();
    if (tamanos.size() == 2) pagina_.MoverSeparador(tamanos[1]);
  });
}

TFormEquipos::~TFormEquipos() = default;

// pagina_.Mostrar comes first, since the tab, the height and the rows are taken from pagina_
// afterwards.
void TFormEquipos::FormShow() {
  pagina_.Mostrar();
  columnas_->Aplicar();
  TitulosOrden();
  // Measured again because TitulosOrden has just changed which titles are bold.
  platform::grid::WidenToTitles(*GridEquipos);
  pintando_ = true;
  detalle_->setCurrentIndex(pagina_.Ajustes().Pestana);
  // With a height of 700 and a stored 200 the sizes are 500 and 200. With a stored 650 the grid
  // asks for 100 instead of 50, and QSplitter shares out the real height in proportion.
  division_->setSizes({std::max(100, height() - pagina_.Ajustes().AlturaDetalle), pagina_.Ajustes().AlturaDetalle});
  pintando_ = false;
  Pintar();
}

// Changing the row count or the current cell emits currentCellChanged, which would choose another
// machine halfway through the filling. As the handler is muted, the detail is painted explicitly
// at the end.
void TFormEquipos::Pintar() {
  pintando_ = true;
  const auto& filas = pagina_.Filas();
  GridEquipos->setRowCount(static_cast<int>(filas.size()));
  const int columnas = static_cast<int>(ColumnasEquipos().size());
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    for (int c = 0; c < columnas; ++c) {
      auto* item = new QTableWidgetItem(TextoColumna(filas[i], c));
      if (c == 0) item->setData(Qt::UserRole, filas[i].Codigo);
      // Alignment goes by position, so a column inserted before these in ColumnasEquipos() shifts
      // both numbers.
      if (c == 7) item->setTextAlignment(Qt::AlignCenter);
      if (c == 8) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      GridEquipos->setItem(i, c, item);
    }
  }
  const int actual = pagina_.FilaActual();
  if (actual >= 0) GridEquipos->setCurrentCell(actual, 0);
  num_->setText(pagina_.TextoNumRegistros());
  GridEquipos->setToolTip(pagina_.Pista());
  // Commands that act on a machine need at least one row. Removing the filter depends on the
  // filter alone, so it stays available when the filter leaves the list empty.
  const bool hay = !filas.empty();
  findChild<QToolButton*>("AccionEditaEquipo")->setEnabled(hay);
  findChild<QToolButton*>("AccionEliminaEquipo")->setEnabled(hay);
  findChild<QToolButton*>("AccionBuscarEquipo")->setEnabled(hay);
  findChild<QToolButton*>("AccionIntervalosEqui")->setEnabled(hay);
  findChild<QToolButton*>("AccionImprimir")->setEnabled(true);
  findChild<QToolButton*>("AccionEliminarFiltroEqui")->setEnabled(pagina_.FiltroAplicado());
  findChild<QToolButton*>("AccionBuscarSiguienteEqui")->setEnabled(pagina_.SiguienteHabilitado());
  pintando_ = false;
  PintarDetalle();
}

// Reads the current machine's data from pagina_, so pagina_ must already have the right machine
// chosen. Lowering a row count deletes the surplus items, and setItem replaces and deletes the old
// ones.
void TFormEquipos::PintarDetalle() {
  datos_tec_->setPlainText(pagina_.DatosTecnicos());
  notas_->setPlainText(pagina_.Notas());
  const auto& combus = pagina_.Combustibles();
  combus_->setRowCount(static_cast<int>(combus.size()));
  for (int i = 0; i < static_cast<int>(combus.size()); ++i) {
    auto* orden = new QTableWidgetItem(QString::number(combus[i].Orden));
    orden->setTextAlignment(Qt::AlignCenter);
    combus_->setItem(i, 0, orden);
    combus_->setItem(i, 1, new QTableWidgetItem(combus[i].Combustible));
    combus_->setItem(i, 2, new QTableWidgetItem(combus[i].Propio));
  }
  const auto& intervalos = pagina_.Intervalos();
  intervalos_->setRowCount(static_cast<int>(intervalos.size()));
  for (int i = 0; i < static_cast<int>(intervalos.size()); ++i) {
    const TIntervaloFila& f = intervalos[i];
    const QString textos[] = {f.STarea, QString::number(f.Meses), QString::number(f.Dias), QString::number(f.Horas)};
    for (int c = 0; c < 4; ++c) intervalos_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
}

void TFormEquipos::Anadir() {
  if (!pagina_.PuedeAnadir()) return;
  int nuevo = 0;
  {
    // Code 0 opens the editor for adding. The new code is read before the block ends, because the
    // session holding it goes with the editor.
    TFormEdEquipos editor(ctx_, 0, this);
    editor.ShowModal();
    if (editor.Guardado()) nuevo = editor.Ficha().Editor().Equipo();
  }
  // After a cancel nuevo is still 0, and the list is refreshed all the same.
  pagina_.Refrescar(nuevo);
  Pintar();
  // RefrescarAvisos may be unset, and calling an empty std::function throws.
  if (nuevo != 0 && RefrescarAvisos) RefrescarAvisos();
}

void TFormEquipos::Editar() {
  if (!pagina_.PuedeEditar() || pagina_.Equipo() == 0) return;
  bool guardado = false;
  // guardado is set only after the window closes normally; if opening it fails, it stays false and
  // the notices are left alone.
  common::EjecutarProtegido([&] {
    TFormEdEquipos editor(ctx_, pagina_.Equipo(), this);
    editor.ShowModal();
    guardado = editor.Guardado();
    return true;
  });
  pagina_.Refrescar();
  Pintar();
  if (guardado && RefrescarAvisos) RefrescarAvisos();
}

void TFormEquipos::Eliminar() {
  if (!pagina_.PuedeEliminar() || pagina_.Equipo() == 0) return;
  if (!EliminarEquipoPreguntando(ctx_, pagina_.Equipo())) return;
  pagina_.Refrescar();
  Pintar();
  if (RefrescarAvisos) RefrescarAvisos();
}

void TFormEquipos::Buscar() { BuscarEquipo(false); }

void TFormEquipos::BuscarSiguiente() { BuscarEquipo(true); }

void TFormEquipos::BuscarEquipo(bool repetir) {
  // Each search opens a fresh query of the list, which lives until the search returns. buscar_ is
  // a member, so it outlasts the single call.
  pagina_.Buscar(repetir, [this](int modo, const QString& titulo) {
    const std::unique_ptr<calc::TConsulta> q = pagina_.ConsultaLista();
    q->Abrir();
    return kit::BuscarEnRejilla(*GridEquipos, q->q(), modo == 1, buscar_, this, titulo);
  });
  findChild<QToolButton*>("AccionBuscarSiguienteEqui")->setEnabled(pagina_.SiguienteHabilitado());
}

void TFormEquipos::TitulosOrden() {
  QStringList campos;
  for (const TColumnaEquipos& c : ColumnasEquipos()) campos << QLatin1String(c.campo);
  platform::grid::BoldTitlesBut(*GridEquipos, pagina_.TituloNormal(campos));
}

void TFormEquipos::Imprimir() {
  // The machine and the index are taken once, before the dialog opens, and copied into the
  // callback. The dialog stays open after a listing, so the callback may run several times with
  // them.
  const int actual = pagina_.Equipo();
  const QString indice = pagina_.Ajustes().IndiceInforme;
  TFormFiltroEquipos dialogo(
      ctx_, CriteriosInicialesListaEquipos(ctx_.estado->FiltroEquipos),
      [this, actual, indice](const TFiltroEquipos& c, int tipo) {
        common::EjecutarProtegido([&] {
          // A null report shows no preview.
          if (const auto informe = GenerarListaEquipos(ctx_, c, static_cast<TTipoListaEquipos>(tipo), actual, indice))
            common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Listado de Equipos e Intervalos de Mantenimiento"));
          return true;
        });
      },
      this);
  dialogo.ShowModal();
  Pintar();
}

void TFormEquipos::Filtro() {
  TFormFiltroEquipos dialogo(ctx_, ctx_.estado->FiltroEquipos, ini_, this);
  if (dialogo.ShowModal() == QDialog::Accepted) pagina_.TrasFiltrar(dialogo.Criterios());
  Pintar();
}

void TFormEquipos::EliminarFiltro() {
  pagina_.EliminarFiltro();
  Pintar();
}

void TFormEquipos::Intervalos() {
  if (!pagina_.PuedeIntervalos()) return;
  // estado is reached through a pointer, so the screen number is changed for other users of that
  // state too. The old value is kept and put back once the window has closed.
  const std::uint8_t antes = ctx_.estado->PantallaActual;
  ctx_.estado->PantallaActual = 67;
  bool aceptado = false;
  common::EjecutarProtegido([&] {
    TFormIntervalosEqui ventana(ctx_, pagina_.Equipo(), this);
    ventana.ShowModal();
    aceptado = ventana.Cambiado();
    return true;
  });
  ctx_.estado->PantallaActual = antes;
  pagina_.Refrescar();
  Pintar();
  if (aceptado && RefrescarAvisos) RefrescarAvisos();
}

void TFormEquipos::OcultarColumnas() { columnas_->OcultarVisualizar(this); }

}  // namespace equipos
