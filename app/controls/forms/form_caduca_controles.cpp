/*
 * Shows the expiry notices of the vehicles' controls in a grid, with the current notice's notes
 * below. The list object holds the rows, the criteria and the order; the actions that change it
 * call Pintar afterwards, which rebuilds the grid, title fonts, buttons and notes from it. Grid
 * row i stands for list row i, so a change to the list without a repaint would make the actions
 * work on the wrong notice. While open, the window also holds the shared page code.
 */
#include "app/controls/forms/form_caduca_controles.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/forms/form_datos_controles.h"
#include "app/controls/forms/form_filtro_caduca_controles.h"
#include "app/controls/informe_avisos_controles.h"
#include "app/controls/pagina_controles.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace controles {

namespace {

// Indexed by grid column, so the order must match both the titles given to the grid and the texts
// built in Pintar; a title click sorts by the entry at its position.
constexpr const char* kCamposCaduca[] = {"HAY_NOTAS", "COD_UNIDAD", "S_MATRICULA", "S_TIPO_CONTROL", "CADUCIDAD",
                                         "DIAS_FALTAN"};

}  // namespace

TFormCaducaControles::TFormCaducaControles(const calc::CalcContext& ctx, QWidget* owner, QString rutaIni)
    : tFormBase(owner), ctx_(ctx), lista_(ctx, std::move(rutaIni)) {
  setObjectName("FormCaducaControles");
  setWindowTitle("Controles Caducados");
  resize(760, 480);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormCaducaControles>(
      this, raiz, "PnlNumReg",
      {{"AccionRenovar", "Renovar", &TFormCaducaControles::Renovar},
       {"AccionEliminarControl", "Eliminar", &TFormCaducaControles::Eliminar},
       {"AccionImprimir", "Imprimir", &TFormCaducaControles::MenuImprimir},
       {"AccionFiltrar", "Filtrar", &TFormCaducaControles::Filtrar},
       {"AccionEliminaFiltro", "Eliminar filtro", &TFormCaducaControles::QuitarFiltro},
       {"AccionOcultarColumnas", "Ocultar / Visualizar Columnas", &TFormCaducaControles::OcultarColumnas}});
  auto* partido = new QSplitter(Qt::Vertical, this);
  partido->setObjectName("Splitter1");
  grid_ = kit::CrearRejillaLista(
      "GridCaducaControl", {"Notas", "Código", "Matrícula", "Tipo de Control", "Caducidad", "Días"}, partido);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para renovar)");
  notas_ = new QPlainTextEdit(partido);
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setMinimumHeight(60);
  partido->setStretchFactor(0, 3);
  partido->setStretchFactor(1, 1);
  raiz->addWidget(partido, 1);
  // The grid's saved layout (column order, widths, hidden columns).
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Renovar(); });
  // Moving to another row refreshes the notes and tells the main window's follower; Pintar blocks
  // this signal and makes both calls itself.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] {
    PintarNotas();
    SeguirAviso();
  });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna < 0 || columna >= 6) return;
    lista_.Ordenar(QString::fromLatin1(kCamposCaduca[columna]));
    Pintar();
  });
  Mostrar = [](const platform::report::PreparedReport& p, const QString& titulo) {
    common::MostrarVistaPreviaPreparada(p, titulo);
  };
}

void TFormCaducaControles::FormShow() {
  // The earlier page code is saved on the first show alone. Saving it again while open would store
  // this window's own code, and hiding would then put back the wrong page.
  if (!abierta_) {
    pantalla_anterior_ = ctx_.estado->PantallaActual;
    abierta_ = true;
  }
  ctx_.estado->PantallaActual = kPaginaCaducaControles;
  // The criteria are read before the refresh so that the first listing already follows them.
  lista_.LeerCriterios();
  lista_.Refrescar();
  columnas_->Aplicar();
  Pintar();
}

void TFormCaducaControles::hideEvent(QHideEvent* evento) {
  // The flag makes the restore happen once per opening; a further hide leaves the page code as it
  // is.
  if (abierta_) {
    ctx_.estado->PantallaActual = pantalla_anterior_;
    abierta_ = false;
  }
  common::tFormBase::hideEvent(evento);
}

void TFormCaducaControles::SeguirAviso() {
  const int fila = FilaActual();
  if (fila >= 0 && AlCambiarAviso) AlCambiarAviso(lista_.Filas()[static_cast<std::size_t>(fila)].Vehiculo);
}

int TFormCaducaControles::FilaActual() const {
  // Without a current cell the first row counts as current. On an empty list 0 < 0 fails and the
  // result is -1, which the callers must test before indexing the rows.
  const int fila = grid_->currentRow() >= 0 ? grid_->currentRow() : 0;
  return fila < static_cast<int>(lista_.Filas().size()) ? fila : -1;
}

void TFormCaducaControles::Pintar() {
  const auto& filas = lista_.Filas();
  // Taken before the rows are rebuilt, because setRowCount can move the current cell.
  const int actual = grid_->currentRow();
  {
    // Without the blocker, resizing the grid and setting the current cell would run the notes and
    // vehicle handlers halfway through the rebuild.
    const QSignalBlocker bloqueo(grid_);
    grid_->setRowCount(static_cast<int>(filas.size()));
    for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
      const TFilaAviso& f = filas[static_cast<std::size_t>(i)];
      const QString textos[] = {f.HayNotas,  f.Unidad, f.Matricula, f.STipo, common::TextoFecha(f.Caducidad),
                                f.DiasFaltan};
      const QBrush color(TListaCaducaControles::EnRojo(ctx_.Hoy(), f.Caducidad) ? Qt::red : Qt::darkBlue);
      for (int c = 0; c < 6; ++c) {
        auto* item = new QTableWidgetItem(textos[c]);
        item->setForeground(color);
        grid_->setItem(i, c, item);
      }
    }
    // Keeps the selection near where it was: with row 4 current and the last of five notices
    // deleted, four rows remain and clamp(4, 0, 3) gives row 3. With no current row, -1 becomes 0.
    // The test for an empty list comes first because clamp needs a high bound not below the low
    // one.
    if (!filas.empty()) grid_->setCurrentCell(std::clamp(actual, 0, static_cast<int>(filas.size()) - 1), 0);
  }
  // Every title bold but the sorted one.
  for (int c = 0; c < 6; ++c) {
    const kit::TOrdenColumna* o = kit::OrdenDeColumna(OrdenesCaducaControles(), QLatin1String(kCamposCaduca[c]));
    QTableWidgetItem* titulo = grid_->horizontalHeaderItem(c);
    QFont letra = titulo->font();
    // A column with no entry in the order table gives a null pointer and stays bold, as it can't
    // be the sorted one.
    letra.setBold(o == nullptr || lista_.Orden().Indice() != QLatin1String(o->indice));
    titulo->setFont(letra);
  }
  num_reg_->setText(QString::number(filas.size()));
  const bool hay = !filas.empty();
  for (const auto& [nombre, activa] : {std::pair{"AccionRenovar", hay}, std::pair{"AccionEliminarControl", hay},
                                       std::pair{"AccionImprimir", hay},
                                       std::pair{"AccionEliminaFiltro", lista_.FiltroPropio()}}) {
    if (auto* b = findChild<QToolButton*>(nombre)) b->setEnabled(activa);
  }
  PintarNotas();
  SeguirAviso();
}

void TFormCaducaControles::PintarNotas() {
  const int fila = FilaActual();
  notas_->setPlainText(fila >= 0 ? lista_.Filas()[static_cast<std::size_t>(fila)].Notas : QString());
}

void TFormCaducaControles::Renovar() {
  const int fila = FilaActual();
  if (fila < 0) return;
  // Either right is enough to renew; the message appears when the user has neither.
  if (!ctx_.estado->fCrear() && !ctx_.estado->fModificar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return;
  }
  // This refers to a row held by the list, so it must not be used after Refrescar, which may
  // replace the rows.
  const TFilaAviso& f = lista_.Filas()[static_cast<std::size_t>(fila)];
  TFormEdDatosControles editor(ctx_, TModoControl::Renovar, f.Vehiculo, f.Tipo, this);
  editor.ShowModal();
  // The list is read again however the editor was closed, as its result is not looked at.
  lista_.Refrescar();
  Pintar();
}

void TFormCaducaControles::Eliminar() {
  if (lista_.Eliminar(FilaActual())) Pintar();
}

void TFormCaducaControles::Filtrar() {
  TFormFiltroCaducaControles dialogo(ctx_, lista_.Tipo, lista_.Vehiculo, this);
  // A cancelled dialog leaves the list's criteria untouched.
  if (dialogo.ShowModal() == QDialog::Accepted) lista_.Filtrar(dialogo.Tipo(), dialogo.Vehiculo());
  Pintar();
}

void TFormCaducaControles::QuitarFiltro() {
  lista_.QuitarFiltro();
  Pintar();
}

void TFormCaducaControles::MenuImprimir() {
  kit::MenuDesplegable(this, {{QStringLiteral("Listado de Controles"), [this] { ListadoControles(); }},
                              {QStringLiteral("Parte de Control"), [this] { ParteControl(); }}});
}

void TFormCaducaControles::ListadoControles() {
  try {
    // The report is generated from the type and vehicle criteria, not from the grid's rows. An
    // empty result opens no preview.
    if (auto informe = GenerarInformeCaducaControles(ctx_, lista_.Tipo, lista_.Vehiculo)) {
      Mostrar(*informe, QStringLiteral("Controles de Vehículos para Renovar"));
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
  }
}

void TFormCaducaControles::ParteControl() {
  const int fila = FilaActual();
  if (fila < 0) return;
  try {
    // The namespace prefix is required: inside this method the plain name would find the member
    // function instead of the report builder.
    if (auto informe = controles::ParteControl(ctx_, lista_.Filas()[static_cast<std::size_t>(fila)].Codigo)) {
      Mostrar(*informe, QStringLiteral("Tareas de mantenimiento pendientes"));
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
  }
}

void TFormCaducaControles::OcultarColumnas() {
  if (columnas_->OcultarVisualizar(this)) columnas_->Aplicar();
}

}  // namespace controles
