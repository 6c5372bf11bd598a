/*
 * Shows the archived tyre jobs as three linked levels: the vehicles, the jobs of the chosen
 * vehicle, and the positions, lines, amounts and notes of the chosen job. The data and the current
 * selection belong to pagina_; this window passes it the user's actions and then repaints from it.
 * Painting runs downwards, PintarVehiculos to PintarRegistros to PintarDetalle, so an action calls
 * the highest level it can have changed. Printing, exporting and restoring start from the page's
 * current vehicle. The restore dialog is built here too, and the number of jobs it brought back
 * tells the window whether live data has changed.
 */
#include "app/tyres/forms/form_histo_ruedas.h"

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/historico.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/kit/forms/ventana_historico.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/tyres/forms/form_dialogos_ruedas.h"
#include "app/tyres/forms/hojas_ruedas.h"
#include "app/tyres/historico_ruedas.h"
#include "app/tyres/informes_ruedas.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace ruedas {

namespace {

// Field names in the order of the columns of the jobs grid; a click on a header uses the column
// number as the index, so column 3, "Km. Uso", gives KM_RUEDA. A column added or moved has to
// change here, in the grid's titles, in the cells of PintarRegistros and in the limit of 8 in the
// click handler.
const char* const kColumnasRegistros[] = {"FECHA", "CANTIDAD", "KILOMETROS", "KM_RUEDA",
                                          "HORAS", "HORAS_RUEDA", "FACTURA", "S_TALLER"};

}  // namespace

TFormRetornaHistoRuedas::TFormRetornaHistoRuedas(const calc::CalcContext& ctx, int vehiculoHistorico, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormRetornaHistoRuedas"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Vehículo seleccionado"), QStringLiteral("Todos los Vehículos")}, 2,
                               owner),
      vehiculo_(vehiculoHistorico) {
  // The dialog stays open after a run, so several restores with different criteria can follow one
  // another. Errors end inside the slot, since Qt does not support exceptions leaving it.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    // A named object, so it lasts until the slot ends and covers the whole run; an unnamed
    // temporary would be gone before the work began.
    const common::TModoProgreso modo(common::ModoProgreso::Restaurando);
    TPasosHisto pasos;
    try {
      const TResultadoHisto r = kit::ConProgreso(
          pasos.Avanzar, [&] { return RetornarRuedasHistorico(ctx_, vehiculo_, reglas_->Criterios(), pasos); });
      // Added after the restore has returned. If one run brings back 4 jobs and the next one
      // fails, the count stays at 4 and the caller still refreshes for those.
      devueltos_ += r.Registros;
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al restaurar los datos del Histórico."));
    }
  });
}

// The base goes first, so the flag ends up false whatever its FormShow does with it.
void TFormRetornaHistoRuedas::FormShow() {
  kit::TFormCriteriosHisto::FormShow();
  ctx_.estado->DialogoAceptado = false;
}

TFormHistoRuedas::TFormHistoRuedas(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner, TMostrar mostrar)
    : common::tFormBase(owner), ctx_(ctx), ini_(rutaIni), mostrar_(std::move(mostrar)) {
  setObjectName(QStringLiteral("FormHistoRuedas"));
  setWindowTitle(QStringLiteral("Histórico de Neumáticos"));
  // Gives mostrar_ a value in every case, since calling an empty std::function throws. A caller's
  // own function takes the place of the preview window.
  if (!mostrar_) {
    mostrar_ = [](const platform::report::PreparedReport& p) {
      common::MostrarVistaPreviaPreparada(p, QStringLiteral("Histórico de Neumáticos"));
    };
  }
  // rutaIni is moved from here and must not be read afterwards. ini_ was copied from it earlier
  // and serves the export dialog.
  pagina_ = std::make_unique<TPaginaHistoRuedas>(ctx_, estado_, std::move(rutaIni));
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QSplitter(Qt::Horizontal, this);
  arriba->setObjectName(QStringLiteral("Splitter3"));

  vehiculos_ = kit::CrearPanelVehiculosHisto<TFormHistoRuedas>(
      this, arriba, {{"AccionEliminarMatri", "Eliminar", &TFormHistoRuedas::EliminarMatri}});

  auto* derecha = new QWidget(arriba);
  derecha->setObjectName(QStringLiteral("Panel2"));
  auto* capa_der = new QVBoxLayout(derecha);
  capa_der->setContentsMargins(0, 0, 0, 0);
  kit::CrearBarra<TFormHistoRuedas>(
      this, capa_der, "PnlNumReg",
      {{"AccionEliminarHistoNeu", "Eliminar", &TFormHistoRuedas::MenuEliminar},
       {"AccionImprimeHistoRuedas", "Imprimir", &TFormHistoRuedas::MenuImprimir},
       {"AccionFiltro", "Filtro", &TFormHistoRuedas::Filtrar},
       {"AccionEliminarFiltro", "Eliminar Filtro", &TFormHistoRuedas::EliminarFiltro},
       {"AccionDocEscaneadoA", "Ver documento anexo 1", &TFormHistoRuedas::VerAnverso},
       {"AccionDocEscaneadoR", "Ver documento anexo 2", &TFormHistoRuedas::VerReverso},
       {"AccionVolverABdOriginal", "Retornar Datos a Bd original", &TFormHistoRuedas::Restaurar},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormHistoRuedas::PasaDatosExcel},
       {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", &TFormHistoRuedas::OcultarColumnas}});
  // The hints are matched by the action names of the bar just built, so the bar comes first and a
  // renamed action has to be renamed in both lists.
  kit::PonerPistasBarra(*this, {{"AccionEliminarHistoNeu", "Eliminar registro"},
                                {"AccionImprimeHistoRuedas", "Imprimir"},
                                {"AccionFiltro", "Filtro"},
                                {"AccionEliminarFiltro", "Eliminar filtro"},
                                {"AccionDocEscaneadoA", "Ver Documento escaneado"},
                                {"AccionDocEscaneadoR", "Ver Documento escaneado"}});
  registros_ = kit::CrearRejillaHisto(
      derecha, "GridHistoRuedas",
      {QStringLiteral("Fecha"), QStringLiteral("Cantidad"), QStringLiteral("Kilómetros"),
       QStringLiteral("Km. Uso"), QStringLiteral("Horas"), QStringLiteral("Horas Uso"),
       QStringLiteral("Factura"), QStringLiteral("Taller")});
  capa_der->addWidget(registros_, 1);
  // Works on the jobs grid, so it is made after it. The columns are applied in FormShow, once the
  // page has been shown.
  columnas_ = new kit::TColumnasAlmacen(ctx_, *registros_);
  arriba->setStretchFactor(1, 2);

  auto* partido = new QSplitter(Qt::Vertical, this);
  partido->setObjectName(QStringLiteral("Splitter"));
  partido->addWidget(arriba);
  auto* notas = new QTabWidget(partido);
  notas->setObjectName(QStringLiteral("PcNotas"));
  // Fills posiciones_ with the boxes and estados_ with the controls that show the state beside
  // them; PintarDetalle writes to both by the same index.
  notas->addTab(CrearHojaPosiciones(posiciones_, &estados_), QStringLiteral("Localización"));
  mano_obra_ =
      kit::CrearRejillaHisto(notas, "GridHistoMobNeu",
                             {"Fecha", "Operario", "Horas Trabajo", "Precio Hora", "Importe", "% Descto.",
                              "Descuento", "Base Imponible", "% Aplicado", "Impuestos", "Total"});
  notas->addTab(mano_obra_, QStringLiteral("Horas Trabajo"));
  materiales_ = kit::CrearRejillaHisto(
      notas, "GridHistoMatNeu",
      {QStringLiteral("Fecha"), QStringLiteral("Artículo"), QStringLiteral("Medida"),
       QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Importe"),
       QStringLiteral("% Descto."), QStringLiteral("Descuento"), QStringLiteral("Base Imponible"),
       QStringLiteral("% Impuesto"), QStringLiteral("Impuestos"), QStringLiteral("Total"),
       QStringLiteral("Proveedor")});
  notas->addTab(materiales_, QStringLiteral("Materiales"));
  notas->addTab(CrearHojaImportesRueda(false), QStringLiteral("Importes"));
  notas->addTab(kit::CrearMemo("DbmNotas", false), QStringLiteral("Notas"));
  partido->setStretchFactor(0, 3);
  partido->setStretchFactor(1, 2);
  raiz->addWidget(partido, 1);

  auto* pie = new QHBoxLayout;
  auto* info = new QLabel;
  info->setObjectName(QStringLiteral("PnlInfo"));
  pie->addWidget(info, 1);
  pie->addWidget(new QLabel, 0);
  auto* total = new QLabel;
  total->setObjectName(QStringLiteral("LblTotal"));
  pie->addWidget(total);
  raiz->addLayout(pie);

  // The first callback repaints the jobs, which ends in the detail as well; the second repaints
  // the detail alone, as another job of the same vehicle leaves the list as it is.
  kit::EnlazarListasHisto(*this, *vehiculos_, *registros_, *pagina_, [this] { PintarRegistros(); },
                          [this] { PintarDetalle(); });
  connect(registros_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // The limit is the length of kColumnasRegistros. The page takes the field clicked, and the
    // list is painted again in whatever order the page then holds.
    if (columna >= 0 && columna < 8) pagina_->ClicTitulo(QString::fromLatin1(kColumnasRegistros[columna]));
    PintarRegistros();
  });
  // It is given the whole window, so it comes after the controls have been made.
  kit::EnlazarEstado(*this, estado_);
  resize(1000, 640);
}

// The destructor body runs before the members and child widgets go. Clearing the callback here
// keeps a late change of estado_ from reaching a window that is already being taken apart.
TFormHistoRuedas::~TFormHistoRuedas() { estado_.AlCambiar = nullptr; }

// The page goes first, because the lists painted at the end are read from it.
void TFormHistoRuedas::FormShow() {
  pagina_->Mostrar();
  columnas_->Aplicar();
  const auto rotulos = RotulosPosiciones(ctx_);
  for (int k = 1; k <= kPosiciones; ++k) {
    // A position without a label of its own keeps the text it was created with instead of becoming
    // blank.
    if (!rotulos[static_cast<std::size_t>(k - 1)].isEmpty()) Posicion(k)->setText(rotulos[static_cast<std::size_t>(k - 1)]);
  }
  PintarVehiculos();
}

// Qt sends this event however the window is closed, by its button, by code or with its owner, so
// the page is closed in one place. The base still gets the event afterwards.
void TFormHistoRuedas::hideEvent(QHideEvent* evento) {
  pagina_->Cerrar();
  common::tFormBase::hideEvent(evento);
}

// The first function gives the code by which the page's current vehicle is found again in the
// list, the second the cells in column order.
void TFormHistoRuedas::PintarVehiculos() {
  kit::LlenarListaHisto(
      *vehiculos_, pagina_->Vehiculos(), pagina_->Vehiculo(), [](const TVehiculoHistoRuedas& v) { return v.CodMatri; },
      [](const TVehiculoHistoRuedas& v) { return QStringList{v.Matricula, v.CodUnidad, v.STipoVehi, v.SEmpresa}; });
  PintarRegistros();
}

// Rebuilds the list from the page and passes the current job's code, so that the selection is kept
// by code and not by row: after a sort or a deletion the same row may hold another job.
void TFormHistoRuedas::PintarRegistros() {
  kit::LlenarListaHisto(*registros_, pagina_->Registros(), pagina_->Actual(),
                        [](const TRegistroHistoRueda& r) { return r.Codigo; },
                        [](const TRegistroHistoRueda& r) {
                          return QStringList{common::TextoFecha(r.Fecha), QString::number(r.Cantidad),
                                             common::FormatearNumero(r.Kilometros, 0),
                                             common::FormatearNumero(r.KmRueda, 0), common::FormatearImporte(r.Horas),
                                             common::FormatearImporte(r.HorasRueda), r.Factura, r.STaller};
                        });
  registros_->setToolTip(estado_.HintRejilla("GridHistoRuedas"));
  PintarDetalle();
}

// There may be no current job, for instance when the vehicle has none left; r is then null, and
// the boxes are unticked and the states emptied so that nothing of the former job remains.
void TFormHistoRuedas::PintarDetalle() {
  const TRegistroHistoRueda* r = pagina_->RegistroActual();
  for (int k = 1; k <= kPosiciones; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    posiciones_[i]->setChecked(r != nullptr && r->Montadas[i]);
    estados_[i]->setText(r != nullptr ? r->Estados[i] : QString());
  }
  kit::LlenarRejillaHisto(*mano_obra_, pagina_->Lineas().ManoObra);
  kit::LlenarRejillaHisto(*materiales_, pagina_->Lineas().Materiales);
  // Tested first because the callback may be empty, as it is once the destructor has cleared it,
  // and calling an empty std::function throws.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TFormHistoRuedas::OcultarColumnas() {
  if (columnas_->OcultarVisualizar(this)) columnas_->Aplicar();
}

void TFormHistoRuedas::MenuEliminar() {
  kit::MenuDesplegable(this, {{QStringLiteral("Registro Seleccionado"), [this] { EliminarUno(); }},
                              {QStringLiteral("Registros de Matrícula Seleccionada"), [this] { EliminarMatriSele(); }},
                              {QStringLiteral("Todos los Registros"), [this] { EliminarTodos(); }}});
}

// The deletion is the page's work. The list is painted again whatever the outcome, since the page
// holds the jobs that remain.
void TFormHistoRuedas::EliminarUno() {
  pagina_->EliminarUno();
  PintarRegistros();
}

void TFormHistoRuedas::EliminarMatriSele() {
  pagina_->EliminarVehiculo();
  PintarRegistros();
}

void TFormHistoRuedas::EliminarTodos() {
  // The page calls back for the criteria. A cancel returns false and leaves criterios as it was;
  // an accept writes the dialog's workshop and dates into it and returns true, so the page can
  // tell the two apart.
  pagina_->EliminarTodos([this](TFiltroRuedas& criterios) {
    TFormFiltroRuedas dialogo(ctx_, criterios, this);
    if (dialogo.ShowModal() != QDialog::Accepted) return false;
    criterios = dialogo.Filtro();
    return true;
  });
  PintarRegistros();
}

void TFormHistoRuedas::MenuImprimir() {
  kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { Imprimir(true); }},
                              {QStringLiteral("Todos los Vehículos"), [this] { Imprimir(false); }}});
}

// Takes workshop, dates and company from the page as it is filtered now, without asking again, so
// the report follows the filter on screen. The current vehicle is passed in both cases; SoloUno
// says whether the report is limited to it.
void TFormHistoRuedas::Imprimir(bool soloUno) {
  TCriteriosInformeHistoRuedas c;
  c.SoloUno = soloUno;
  c.Taller = pagina_->Filtro().Taller;
  c.Desde = pagina_->Filtro().Desde;
  c.Hasta = pagina_->Filtro().Hasta;
  c.Empresa = pagina_->Empresa();
  try {
    // An empty result opens no preview. The preview is inside the try as well, so an error while
    // showing the pages is reported in the same way.
    if (const auto informe = GenerarInformeHistoRuedas(ctx_, c, pagina_->Vehiculo())) mostrar_(informe->Paginas);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
  }
}

// The dialog works on its own copy of the filter. Until it is accepted the page is untouched, and
// a cancel needs no repaint.
void TFormHistoRuedas::Filtrar() {
  TFormFiltroRuedas dialogo(ctx_, pagina_->Filtro(), this);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  pagina_->AplicarFiltro(dialogo.Filtro());
  PintarRegistros();
}

void TFormHistoRuedas::EliminarFiltro() {
  pagina_->QuitarFiltro();
  PintarRegistros();
}

void TFormHistoRuedas::VerAnverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(true)); }

void TFormHistoRuedas::VerReverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(false)); }

// The dialog lives in an inner block, so it is gone before the page is read again. Its count is
// taken whatever way it was closed, because the restores run while it is open and closing it does
// not undo them.
void TFormHistoRuedas::Restaurar() {
  int devueltos = 0;
  {
    TFormRetornaHistoRuedas dialogo(ctx_, pagina_->Vehiculo(), this);
    dialogo.ShowModal();
    devueltos = dialogo.Devueltos();
  }
  // Set and not cleared here, so a later visit that restores nothing does not hide an earlier one
  // that did.
  if (devueltos > 0) devueltos_ = true;
  // Painting starts at the vehicles, since restored jobs may alter that list too; the page is read
  // again first because painting takes its data from it.
  pagina_->Refrescar();
  PintarVehiculos();
}

void TFormHistoRuedas::PasaDatosExcel() {
  // Uses ini_ to read the vehicle-history filter, so an export of all vehicles follows the
  // archived list and not the live one.
  TFormFiltroExcelHistoRuedasVehi dialogo(ctx_, pagina_->Vehiculo(), ini_, this);
  dialogo.ShowModal();
  registros_->setFocus();
}

void TFormHistoRuedas::EliminarMatri() {
  // False means that the vehicle was not removed, so page and lists are left alone and the
  // selection stays where it was.
  if (!kit::EliminarVehiculoHisto(ctx_, pagina_->Vehiculo())) return;
  pagina_->Refrescar();
  PintarVehiculos();
}

}  // namespace ruedas
