/*
 * Builds and paints the accidents screen: a toolbar and grid above, nested tab sheets of the
 * current accident below. The constructor makes the widgets and ties them to pagina_, which
 * supplies the rows, the current accident, the filter and the remembered sheets; the window keeps
 * no accident data of its own. FormShow ends in Pintar, which fills the grid and calls
 * MostrarActual for the sheets. The actions open a modal dialog or ask pagina_ for a file or a
 * filter, and repaint where the data shown may have changed.
 */
#include "app/incidents/forms/form_accidentes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QAction>
#include <QHeaderView>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/incidents/forms/form_dialogos_incidencias.h"
#include "app/incidents/forms/form_ed_accidentes.h"
#include "app/incidents/forms/form_histo_incidencias.h"
#include "app/incidents/forms/form_lineas_accidentes.h"
#include "app/calc/calc_datos.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/menu_botones.h"
#include "app/purchasing/ventanas_compras.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace incidencias {

namespace {

// Paired by position with the fourteen captions given to CrearListaPagina and with the cells of
// TextosFilaAccidente: "Entrada" is ENTRA_TALLER, for example, and "Rep. Externa" is
// TOTAL_REP_EXT. A column added or moved here has to be added or moved in both, and
// kNumColumnasAcci kept equal to the count.
const char* const kColumnasAcci[] = {"FECHA",        "S_CONDUCTOR", "KILOMETROS",  "HORAS",     "COMUNICADO",
                                     "FACTURA",      "S_TALLER",    "ENTRA_TALLER", "SALE_TALLER", "DIAS_TALLER",
                                     "TOTAL_MOB",    "TOTAL_MAT",   "TOTAL_REP_EXT", "TOTAL"};
// The amounts sheet's captions, as the accident screen words them.
const kit::TTitulosImportes kTitulosImportesAcci = {
    {"Horas:", "Importe:", "Dscto:", "Base Impo.:", "Impuestos:", "Total:"},
    {"Importe:", "Dscto:", "Base Impo.:", "Impuestos:", "Total:"},
    {"Horas:", "Importe M.O:", "Dscto M.O:", "B. Impo. M.O:", "Impuestos M.O:", "Total M.O:", "Importe Mat.:",
     "Dscto Mat.:", "B. Impo. Mat:", "Impuestos Mat.:", "Total Mat.:"}};
// Indexed by the number of the line sheet, so the order must be that of the captions given to
// AnadirHojasLineas: 0 labour, 1 materials, 2 outside workshop.
constexpr TTipoLineasAccidente kTiposLineasAccidente[] = {
    TTipoLineasAccidente::ManoObra, TTipoLineasAccidente::Materiales, TTipoLineasAccidente::TrabajoExterno};

}  // namespace

// The reference is to a constant of this file, so it stays valid after the call and the caller has
// nothing to free.
const kit::TTitulosImportes& TitulosImportesAccidente() { return kTitulosImportesAcci; }

// The array has a fixed size, so an extra cell would not compile, but a missing one would compile
// and leave the last column blank. The days cell is empty, not "0", when ConDias is false; with
// ConDias true and DiasTaller 3 it reads "3".
std::array<QString, kNumColumnasAcci> TextosFilaAccidente(const TFilaAccidente& f) {
  return {common::TextoFecha(f.Fecha),
          f.SConductor,
          common::FormatearNumero(f.Kilometros, 0),
          common::FormatearImporte(f.Horas),
          common::TextoFecha(f.Comunicado),
          f.Factura,
          f.STaller,
          common::TextoFecha(f.EntraTaller),
          common::TextoFecha(f.SaleTaller),
          f.ConDias ? QString::number(f.DiasTaller) : QString(),
          common::FormatearImporte(f.TotalMob),
          common::FormatearImporte(f.TotalMat),
          common::FormatearImporte(f.TotalRepExt),
          common::FormatearImporte(f.Total)};
}

TFormAccidentes::TFormAccidentes(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                                 QWidget* owner)
    : TVentanaPagina(ctx, std::move(rutaIni), std::move(vehiculo), "FormAccidentes", QStringLiteral("Accidentes"),
                     owner) {
  auto* raiz = new QVBoxLayout(this);
  // The first text of each entry is the button's object name. The hints, the grid's pop-up menu
  // and the findChild calls look for the same names, so a renamed button has to be renamed in
  // those places too.
  kit::CrearBarra<TFormAccidentes>(
      this, raiz, "PnlNumReg",
      {{"AccionAnadir", "Añadir", &TFormAccidentes::Anadir},
       {"AccionEditar", "Editar", &TFormAccidentes::Editar},
       {"AccionEliminar", "Eliminar", &TFormAccidentes::Eliminar},
       {"AccionFiltroAccidentes", "Filtro", &TFormAccidentes::Filtro},
       {"AccionEliminarFiltroAcci", "Eliminar filtro", &TFormAccidentes::EliminarFiltro},
       {"AccionPasarDatosHistoAcci", "Pasar datos al histórico", &TFormAccidentes::PasarDatosHisto},
       {"AccionDocEscaneadoA", "Ver documento escaneado", &TFormAccidentes::VerDocumento},
       {"AccionImprimir", "Imprimir", &TFormAccidentes::Imprimir},
       {"AccionPasaDatosExcel", "Pasa Datos a Excel", &TFormAccidentes::PasaDatosExcel},
       {"AccionHistoAccidentes", "Histórico de accidentes", &TFormAccidentes::Historico},
       {"AccionConduceMateriales", "Conduce de Materiales", &TFormAccidentes::ConduceMateriales},
       {"BtnAmpliarImagen", "Ampliar imágenes", &TFormAccidentes::MenuImagenes},
       {"AccionBuscarAcci", "Buscar", &TFormAccidentes::BuscarPrimero},
       {"AccionBuscarSiguienteAcci", "Buscar Siguiente", &TFormAccidentes::BuscarSiguiente},
       {"AccionOcultarColumnas", "Ocultar / Visualizar Columnas", &TFormAccidentes::OcultarColumnas}});
  // What each button does, told by the pointer over it.
  kit::PonerPistasBarra(*this, {{"AccionAnadir", "Añadir Registro"},
                                {"AccionEditar", "Editar Registro"},
                                {"AccionEliminar", "Eliminar Registro"},
                                {"AccionImprimir", "Imprimir"},
                                {"AccionFiltroAccidentes", "Filtro"},
                                {"AccionEliminarFiltroAcci", "Eliminar filtro"},
                                {"AccionPasarDatosHistoAcci", "Pasar Datos al Histórico"},
                                {"AccionHistoAccidentes", "Ver histórico de accidentes"},
                                {"AccionDocEscaneadoA", "Ver documento anexo"},
                                {"BtnAmpliarImagen", "Ampliar imágenes"},
                                {"AccionBuscarAcci", "Buscar"},
                                {"AccionBuscarSiguienteAcci", "Repetir busqueda"},
                                {"AccionPasaDatosExcel", "Pasar Datos a Excel"}});

  CrearListaPagina("GridAccidentesVehi",
                   {"Fecha", "Conductor", "Kilómetros", "Horas", "Comunicado", "Factura", "Taller", "Entrada",
                    "Salida", "Días Taller", "Mano de Obra", "Materiales", "Rep. Externa", "Total"},
                   kColumnasAcci);
  raiz->addWidget(grid_, 1);
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  // The grid's pop-up menu (PmAccidentes): the toolbar's actions but the
  // print, the export and the move to history.
  kit::MenuDeBotones(*grid_, *this,
                     {"AccionAnadir", "AccionEditar", "AccionEliminar", "-", "AccionFiltroAccidentes",
                      "AccionEliminarFiltroAcci", "-", "AccionHistoAccidentes", "AccionDocEscaneadoA", "-"});
  // These entries are made between the two MenuDeBotones calls so that they stand between the
  // document entry and the search entries. Captions count from 1 and slots from 0: "Ampliar Imagen
  // 1" opens slot 0.
  if (auto* ampliar = findChild<QToolButton*>("BtnAmpliarImagen")) {
    for (int i = 0; i < kImagenesAccidente; ++i) {
      QAction* entrada = kit::EntradaMenu(*grid_, QStringLiteral("Ampliar Imagen %1").arg(i + 1), *ampliar);
      entrada->setObjectName(QStringLiteral("PmAmpliarImagen%1").arg(i + 1));
      // The slot is captured by value because the entry is triggered long after the loop variable
      // is gone.
      connect(entrada, &QAction::triggered, this, [this, i] { AmpliarImagen(i); });
    }
  }
  kit::MenuDeBotones(*grid_, *this,
                     {"-", "AccionBuscarAcci", "AccionBuscarSiguienteAcci", "-", "AccionOcultarColumnas"});

  datos_ = new QTabWidget(this);
  datos_->setObjectName("PcDatosAccidentes");
  propio_ = new QTabWidget;
  propio_->setObjectName("PcVehiPropio");
  propio_->addTab(kit::CrearMemo("MemoDatosConductor"), "Datos Conductor");
  propio_->addTab(kit::CrearMemo("MemoDescripcion"), "Descripción");
  propio_->addTab(kit::CrearMemo("MemoDanos"), "Daños");
  auto* fotos = new QWidget;
  auto* fila_fotos = new QHBoxLayout(fotos);
  for (int i = 0; i < kImagenesAccidente; ++i) {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("Imagen%1").arg(i + 1));
    l->setToolTip(QStringLiteral("Imagen %1 (Doble Click para Ampliar)").arg(i + 1));
    l->setFixedSize(120, 90);
    l->setFrameShape(QFrame::Box);
    // The picture is stretched to the fixed 120 by 90 box, so its proportions are not kept; the
    // full picture is seen by opening the file.
    l->setScaledContents(true);
    // A QLabel has no double-click signal, so the window watches the label's events and
    // eventFilter recognises it by its pointer in imagenes_.
    l->installEventFilter(this);
    imagenes_[static_cast<std::size_t>(i)] = l;
    fila_fotos->addWidget(l);
  }
  fila_fotos->addStretch();
  propio_->addTab(fotos, "Imágenes");
  // The function is called with the sheet's index, which picks the line type from
  // kTiposLineasAccidente; the detail it returns belongs to that sheet.
  lineas_ = kit::AnadirHojasLineas(*propio_, {"Mano de Obra", "Materiales", "Taller Externo"},
                                   [this](std::size_t i, QWidget* hoja) {
                                     return CrearDetalleAccidente(ctx_, kTiposLineasAccidente[i], ini_, hoja);
                                   });
  // Added after the four data sheets and the three line sheets, so it stands at index 7 counting
  // from 0. kPaginaImportesAcci must name this position, or AccionVerImportesAcci would open
  // another sheet.
  propio_->addTab(kit::Desplazable(kit::CrearImportesDocumento(ImportesLineasAccidente(), "LblImporteAcci",
                                                               " Importe Reparación  ", kTitulosImportesAcci)),
                  "Importes");
  datos_->addTab(propio_, "Vehículo Propio");
  contrario_ = new QTabWidget;
  contrario_->setObjectName("PcVehiContrario");
  contrario_->addTab(kit::CrearMemo("MemoDatosVehiCon"), "Datos Vehículo");
  contrario_->addTab(kit::CrearMemo("MemoDatosConduCon"), "Datos Conductor");
  contrario_->addTab(kit::CrearMemo("MemoDanosCon"), "Daños");
  contrario_->addTab(kit::CrearMemo("MemoNotas"), "Notas");
  datos_->addTab(contrario_, "Vehículo Contrario");
  raiz->addWidget(datos_, 1);
  // Connected only now that the sheets are in place: QTabWidget emits currentChanged when its
  // first tab is added, and an earlier connection would report that to pagina_ as if the user had
  // changed sheet.
  connect(datos_, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPaginaDatos(p); });
  connect(propio_, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPaginaPropio(p); });
  connect(contrario_, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPaginaContrario(p); });
  // The amounts page, as a script shows it by name.
  Acciones().Add({"AccionVerImportesAcci", "Importes"});
  // Both levels have to be set, since the amounts sheet lies inside the own vehicle's sheet;
  // choosing only the inner one would leave it hidden while the opposing vehicle is in front.
  Acciones().OnExecute("AccionVerImportesAcci", [this] {
    datos_->setCurrentIndex(0);
    propio_->setCurrentIndex(kPaginaImportesAcci);
  });

  kit::CrearPieTotal(*raiz, "PnlInfo");
  kit::EnlazarEstado(*this, estado_);
}

// Defined here, where buscar_texto.h is included, because buscar_ is a unique_ptr to a class the
// header only declares and its deletion needs the full type.
TFormAccidentes::~TFormAccidentes() = default;

// Returns true for a double click on one of the pictures, which ends the event there; every other
// event goes on to the base class.
bool TFormAccidentes::eventFilter(QObject* objeto, QEvent* evento) {
  // A double click on a picture opens that picture's own file.
  if (evento->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < kImagenesAccidente; ++i) {
      if (objeto == imagenes_[static_cast<std::size_t>(i)]) {
        AmpliarImagen(i);
        return true;
      }
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

// ranura counts from 0. The double click, the pop-up menu and the toolbar's drop-down all come
// through here, so a change in how a picture opens is made once.
void TFormAccidentes::AmpliarImagen(int ranura) { kit::AbrirFichero(pagina_->Imagen(ranura)); }

void TFormAccidentes::MenuImagenes() {
  std::vector<std::pair<QString, std::function<void()>>> entradas;
  for (int i = 0; i < kImagenesAccidente; ++i) {
    entradas.emplace_back(QStringLiteral("Ampliar Imagen %1").arg(i + 1), [this, i] { AmpliarImagen(i); });
  }
  kit::MenuDesplegable(this, entradas);
}

// A false result from the column dialog leaves the grid as it is; the layout is applied again only
// after a true one.
void TFormAccidentes::OcultarColumnas() {
  if (columnas_->OcultarVisualizar(this)) columnas_->Aplicar();
}

// Runs the page's query afresh and hands it to the search together with the grid, so the query
// must list its rows as the grid does. filas owns the query and has to live until the search
// returns. buscar_ is a member because "Buscar Siguiente" goes on from the earlier search in a
// later call.
void TFormAccidentes::Buscar(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(pagina_->Filas().size()))) return;
  const std::unique_ptr<calc::TConsulta> filas = pagina_->ConsultaFilas();
  filas->Abrir();
  const bool hallado = kit::BuscarEnRejilla(*grid_, filas->q(), repetir, buscar_, this, QStringLiteral("Accidentes"));
  // Repeating is offered after a first search even if that one found nothing; FormShow switches it
  // off again.
  findChild<QToolButton*>("AccionBuscarSiguienteAcci")->setEnabled(!pagina_->Filas().empty());
  if (hallado) grid_->setFocus();
}

// Also called by Historico to bring the page up to date, so it must bear being run many times on
// the same window.
void TFormAccidentes::FormShow() {
  MostrarPagina();
  {
    // setCurrentIndex emits currentChanged, and the handlers would send the remembered sheets back
    // to pagina_ as new choices. The blockers end with this block, before Pintar runs.
    const QSignalBlocker b1(datos_), b2(propio_), b3(contrario_);
    datos_->setCurrentIndex(pagina_->PaginaDatos());
    propio_->setCurrentIndex(pagina_->PaginaPropio());
    contrario_->setCurrentIndex(pagina_->PaginaContrario());
  }
  Pintar();
  findChild<QToolButton*>("AccionBuscarSiguienteAcci")->setEnabled(false);
}

// The order counts: the rows go in first, then the columns are fitted to their text, and then the
// stored layout is applied over that.
void TFormAccidentes::Pintar() {
  kit::PintarFilas(*grid_, pagina_->Filas(), pagina_->Actual(), TextosFilaAccidente);
  MostrarActual();
  grid_->resizeColumnsToContents();
  // The saved layout wins over the fitted widths.
  columnas_->Aplicar();
  grid_->setToolTip(estado_.HintRejilla("GridAccidentesVehi"));
  // The callback may be unset, hence the test. It comes last so that whoever listens finds the
  // grid and the sheets already painted.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// With no current accident f is null, and every text and picture is emptied, so nothing of the
// accident shown before stays on the sheets.
void TFormAccidentes::MostrarActual() {
  const TFilaAccidente* f = pagina_->FilaActual();
  // The label is searched by object name through all the nested sheets. A name that matches
  // nothing is passed over without a message, so these names must be those given to CrearMemo.
  auto memo = [this](const char* nombre, const QString& texto) {
    if (auto* l = findChild<QLabel*>(nombre)) l->setText(texto);
  };
  memo("MemoDatosConductor", f ? f->DatosConductor : QString());
  memo("MemoDescripcion", f ? f->Descripcion : QString());
  memo("MemoDanos", f ? f->DanosPro : QString());
  memo("MemoDatosConduCon", f ? f->DatosConducCon : QString());
  memo("MemoDanosCon", f ? f->DanosAje : QString());
  memo("MemoNotas", f ? f->Observaciones : QString());
  memo("MemoDatosVehiCon", f ? TextoVehiculoContrario(*f) : QString());
  for (int i = 0; i < kImagenesAccidente; ++i) {
    // An empty path sets an empty pixmap, which clears the label. A file that Qt cannot load gives
    // a null pixmap and so clears it as well.
    const QString fichero = f ? ImagenMostrada(f->Imagenes[i], ctx_.estado->RutaImagenes()) : QString();
    imagenes_[static_cast<std::size_t>(i)]->setPixmap(fichero.isEmpty() ? QPixmap() : QPixmap(fichero));
  }
  // The line sheets get vehicle and accident together, as the lines they show depend on both.
  kit::CambiarLineas(lineas_, pagina_->Vehiculo(), pagina_->Actual());
}

void TFormAccidentes::AbrirEditorEn(int modo, int accidente) {
  TFormEdAccidentes editor(ctx_, modo, pagina_->Vehiculo(), accidente, this);
  editor.ShowModal();
}

// Only an accepted dialog hands its criteria to pagina_; after Cancel neither the rows nor the
// grid are touched.
void TFormAccidentes::Filtro() {
  TFormFiltroAccidentes dialogo(ctx_, pagina_->Filtro(), this);
  if (dialogo.ShowModal() == QDialog::Accepted) {
    pagina_->AplicarFiltro(dialogo.Filtro());
    Pintar();
  }
}

// The vehicle and the number of listed rows are read once, here; the dialog keeps both and uses
// them at each Accept.
void TFormAccidentes::PasarDatosHisto() {
  if (!pagina_->PuedePasarHistorico()) return;
  Dialogo<TFormFiltroHistoIncidencias>(ctx_, TConjuntoIncidencias::Accidentes, pagina_->Vehiculo(),
                                       static_cast<long long>(pagina_->Filas().size()), this);
}

void TFormAccidentes::VerDocumento() { kit::AbrirFichero(pagina_->Documento()); }

// The page's own order goes along, so that the report is asked for in the order the user has on
// screen.
void TFormAccidentes::Imprimir() {
  TFormFiltroListaAcci dialogo(ctx_, pagina_->Vehiculo(), pagina_->Orden(), this);
  dialogo.ShowModal();
}

// The inner block destroys the dialog before the focus is set, so the grid receives it with no
// dialog left over the window.
void TFormAccidentes::PasaDatosExcel() {
  {
    TFormFiltroExcelAccidentes dialogo(ctx_, pagina_->Vehiculo(), this);
    dialogo.ShowModal();
  }
  grid_->setFocus();
}

// Records may have changed while the history window was open, so the whole page is shown again and
// not just repainted. The block closes that window first.
void TFormAccidentes::Historico() {
  {
    TFormHistoIncidencias historico(ctx_, TConjuntoIncidencias::Accidentes, this);
    historico.ShowModal();
  }
  FormShow();
}

// Without a current accident there is nothing to make the document from, and the call ends.
// Afterwards the current accident's data is asked for again and only the sheets are repainted
// here, not the grid.
void TFormAccidentes::ConduceMateriales() {
  if (pagina_->Actual() <= 0) return;
  purchasing::AbrirGenerarConduce(ctx_, purchasing::TTipoConduce::AcciV, pagina_->Actual(), this);
  pagina_->MostrarDatos(pagina_->Actual());
  MostrarActual();
}

}  // namespace incidencias
