/*
 * Runs the breakdowns history window with its record viewer, filter dialog and return dialog.
 * Choosing a vehicle on the left reloads the breakdowns on the right, and choosing a breakdown
 * reloads its groups and lines; Pintar, PintarAverias and MostrarLineas repaint those three
 * levels, each calling the next. The viewer and the filter dialog work on the window's own
 * TPaginaHistoAverias, so what they change is still there when they close. Deleting and returning
 * records are followed by Refrescar and Pintar, and printing prepares its data before the report
 * is built.
 */
#include "app/breakdowns/forms/form_histo_averias.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QToolButton>
#include "app/breakdowns/forms/form_averias.h"
#include "app/breakdowns/forms/form_dialogos_historico_averias.h"
#include "app/breakdowns/forms/form_informes_averias.h"
#include "app/breakdowns/forms/form_lineas_averias.h"
#include "app/breakdowns/informe_averias.h"
#include "app/breakdowns/lista_averias.h"
#include "app/calc/historico.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/kit/forms/ventana_progreso.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/grid/header_titles.h"

namespace averias {

namespace {

// Indexed by the column number that a title click reports, so the order must match the titles of
// GridHistoAverias. That number is the logical one, so it still fits when the user has moved
// columns.
const char* const kColumnasHisto[] = {"ESTADO",     "NUM_PEDIDO", "FECHAINICIO", "S_TALLER",      "FECHAFIN",
                                      "KILOMETROS", "HORAS",      "DIAS_TALLER", "FACTURA",       "TOTAL_MOB",
                                      "TOTAL_MAT",  "TOTAL_REP_EXT", "TOTAL_REP"};
// Same order as the titles of GridHistoMatri and as the four texts written in Pintar.
const char* const kColumnasVehiHisto[] = {"MATRICULA", "COD_UNIDAD", "S_TIPOVEHI", "S_EMPRESA"};

// The history's captions of the amounts.
const kit::TTitulosImportes& TitulosHisto() {
  // Built on the first call and kept, so the reference returned stays valid. The three lists have
  // 6, 5 and 11 captions; the last one joins the six of the first with five for materials.
  static const kit::TTitulosImportes titulos = {
      {"Horas:", "Importe:", "Dscto:", "B. Imponible:", "Impuestos:", "Total:"},
      {"Importe:", "Dscto:", "B. Imponible:", "Impuestos:", "Total:"},
      {"Horas:", "Importe:", "Dscto:", "B. Imponible:", "Impuestos:", "Total:", "Importe Mat.:", "Dscto Mat.:",
       "B. Imponible:", "Impuestos Mat.:", "Total Mat.:"}};
  return titulos;
}

}  // namespace

TFormHistoAverias::TFormHistoAverias(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(rutaIni) {
  setObjectName("FormHistoAverias");
  setWindowTitle(QStringLiteral("Historico de Averías"));
  // ini_ took its copy in the initialiser list, before the path is moved away here. Code below
  // this line must use ini_.
  pagina_ = std::make_unique<TPaginaHistoAverias>(ctx_, estado_, std::move(rutaIni));
  auto* raiz = new QHBoxLayout(this);
  auto* division = new QSplitter(this);
  raiz->addWidget(division);

  auto* izquierda = new QWidget(division);
  izquierda->setObjectName("PnlMatri");
  auto* capaIzq = new QVBoxLayout(izquierda);
  auto* numMatri = new QLabel(izquierda);
  numMatri->setObjectName("PnlNumRegMatri");
  capaIzq->addWidget(numMatri);
  vehiculos_ = kit::CrearRejillaLista("GridHistoMatri",
                       {QStringLiteral("Matrícula"), QStringLiteral("Código"), QStringLiteral("Tipo Vehículo"),
                        QStringLiteral("Empresa")},
                       izquierda);
  capaIzq->addWidget(vehiculos_);
  auto* botonesMatri = new QHBoxLayout;
  // The entries of the list must all have one type, so a new button needs a method with the same
  // signature as these two.
  for (auto [nombre, texto, metodo] :
       {std::tuple{"AccionEliminarMatri", "Eliminar", &TFormHistoAverias::EliminarMatricula},
        std::tuple{"AccionOcultarColumnasHistoMatri", "Ocultar/Visualizar Columnas",
                   &TFormHistoAverias::OcultarColumnasVehiculos}}) {
    auto* b = new QToolButton(izquierda);
    b->setObjectName(nombre);
    b->setText(QString::fromUtf8(texto));
    connect(b, &QToolButton::clicked, this, metodo);
    botonesMatri->addWidget(b);
  }
  botonesMatri->addStretch();
  capaIzq->addLayout(botonesMatri);
  // Each grid has its own column store, so hiding columns in one leaves the other alone.
  columnas_vehiculos_ = new kit::TColumnasAlmacen(ctx_, *vehiculos_);
  division->addWidget(izquierda);

  auto* derecha = new QWidget(division);
  auto* capa = new QVBoxLayout(derecha);
  kit::CrearBarra<TFormHistoAverias>(
      this, capa, "PnlNumReg",
      {{"AccionEliminarUno", "Eliminar: Registro Seleccionado", &TFormHistoAverias::EliminarUno},
       {"AccionEliminarMatriSele", "Eliminar: Registros de Matrícula Seleccionada",
        &TFormHistoAverias::EliminarMatriSele},
       {"AccionEliminarTodos", "Eliminar: Todos los Registros", &TFormHistoAverias::EliminarTodos},
       {"AccionAveriaSeleccionada", "Avería Seleccionada", &TFormHistoAverias::AveriaSeleccionada},
       {"AccionImprimeUno", "Vehículos Seleccionado", &TFormHistoAverias::ImprimeUno},
       {"AccionImprimeTodos", "Todos los Vehículos", &TFormHistoAverias::ImprimeTodos},
       {"AccionFiltro", "Filtro", &TFormHistoAverias::Filtro},
       {"AccionEliminarFiltro", "Eliminar Filtro", &TFormHistoAverias::QuitarFiltro},
       {"VolverABdOriginal", "Restaurar en BD Original", &TFormHistoAverias::VolverABdOriginal},
       {"AccionDocEscaneadoA", "Ver Documento 1", &TFormHistoAverias::DocumentoAnverso},
       {"AccionDocEscaneadoR", "Ver Documento 2", &TFormHistoAverias::DocumentoReverso},
       {"AccionVisualizarDatos", "Visualizar Datos", &TFormHistoAverias::VisualizarDatos},
       {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", &TFormHistoAverias::OcultarColumnas},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormHistoAverias::PasaDatosExcel}});
  auto* arriba = new QHBoxLayout;
  grid_ = kit::CrearRejillaLista("GridHistoAverias",
                  {"E", QStringLiteral("Nº Pedido"), "Entrada", "Taller", "Salida", QStringLiteral("Kilómetros"),
                   "Horas", QStringLiteral("Días Taller"), "Factura", "Mano de Obra", "Materiales", "Rep. Externa",
                   "Total"},
                  derecha);
  arriba->addWidget(grid_, 1);
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  grupos_ = new QListWidget(derecha);
  grupos_->setObjectName("GridGrupoAver");
  grupos_->setMaximumWidth(180);
  arriba->addWidget(grupos_);
  capa->addLayout(arriba, 1);

  notas_ = new QTabWidget(derecha);
  notas_->setObjectName("PcNotas");
  notas_->addTab(kit::CrearMemo("MemoAveria", false), QStringLiteral("Avería"));
  notas_->addTab(kit::CrearMemo("MemoReparacion", false), QStringLiteral("Reparación"));
  // Index i selects both the title and the line type. The final true asks for the history's lines;
  // the live page makes the same call without it.
  lineas_ = kit::AnadirHojasLineas(*notas_, {"Horas Trabajo", "Materiales", "Trabajos Externos"},
                                   [this](std::size_t i, QWidget* hoja) {
                                     return CrearDetalleAveria(ctx_, kTiposLineasAveria[i], ini_, hoja, true);
                                   });
  notas_->addTab(kit::Desplazable(kit::CrearImportesDocumento(ImportesLineasAveria(true), "LblImporteRep",
                                                              QStringLiteral(" Importe Avería "), TitulosHisto())),
                 "Importes");
  notas_->addTab(kit::CrearMemo("MemoNotas", false), "Notas");
  capa->addWidget(notas_, 1);
  kit::CrearPieTotal(*capa, nullptr);
  division->addWidget(derecha);
  // Only the right side has a stretch factor, so it takes the extra width when the window grows.
  division->setStretchFactor(1, 1);

  // The row can be -1 when the grid has no current cell, hence the range check. Moving between
  // cells of one row also fires this signal, and the comparison with the current vehicle keeps
  // that from loading the same breakdowns again.
  connect(vehiculos_, &QTableWidget::currentCellChanged, this, [this](int f) {
    const auto& v = pagina_->Vehiculos();
    if (f < 0 || f >= static_cast<int>(v.size()) || v[static_cast<std::size_t>(f)].CodMatri == pagina_->Vehiculo()) {
      return;
    }
    pagina_->ElegirVehiculo(v[static_cast<std::size_t>(f)].CodMatri);
    // Only the right side is repainted, so the vehicle grid is not refilled from inside its own
    // signal.
    PintarAverias();
  });
  // The page reports whether the click changed anything to show, and the window is repainted only
  // then.
  connect(vehiculos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (pagina_->ClicTituloVehiculos(kColumnasVehiHisto[c])) Pintar();
  });
  // Repaints each time, which also brings the plain and bold titles into line with the new order.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    pagina_->ClicTitulo(kColumnasHisto[c]);
    PintarAverias();
  });
  // The grid already stands on the chosen row, so the lines are refreshed and the grid is not
  // filled again.
  kit::AlElegirFila(*grid_, *this, pagina_->Filas(), [this](int codigo) {
    pagina_->ElegirAveria(codigo);
    MostrarLineas();
    if (estado_.AlCambiar) estado_.AlCambiar();
  });
  // Connected after the tabs have been added, so building them does not count as a change of tab.
  connect(notas_, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPagina(p); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { VisualizarDatos(); });
  kit::EnlazarEstado(*this, estado_);
}

// The callback is dropped before the page closes, so a change of state during the closing cannot
// call into a window that is being destroyed.
TFormHistoAverias::~TFormHistoAverias() {
  estado_.AlCambiar = nullptr;
  pagina_->Cerrar();
}

// The page is loaded first, since the tab index and the rows painted below come from it.
void TFormHistoAverias::FormShow() {
  pagina_->Mostrar();
  columnas_vehiculos_->Aplicar();
  columnas_->Aplicar();
  {
    // Restoring the tab must not be reported back to the page as a choice by the user.
    const QSignalBlocker bloqueo(notas_);
    notas_->setCurrentIndex(pagina_->Pagina());
  }
  Pintar();
}

// Repaints both sides from the page's current data. It reads nothing again, so the deleting
// actions call Refrescar before it.
void TFormHistoAverias::Pintar() {
  const auto& v = pagina_->Vehiculos();
  {
    // Changing the row count and the current cell would emit currentCellChanged and choose another
    // vehicle halfway through the filling.
    const QSignalBlocker bloqueo(vehiculos_);
    vehiculos_->setRowCount(static_cast<int>(v.size()));
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
      const TVehiculoHistoAver& x = v[static_cast<std::size_t>(i)];
      const QString textos[] = {x.Matricula, x.CodUnidad, x.STipoVehi, x.SEmpresa};
      // The grid owns its items and deletes the old one when a cell receives a new one, so nothing
      // has to be released here.
      for (int c = 0; c < 4; ++c) vehiculos_->setItem(i, c, new QTableWidgetItem(textos[c]));
      // Puts the selection back on the page's vehicle. If that vehicle is no longer listed, no row
      // is chosen here.
      if (x.CodMatri == pagina_->Vehiculo()) vehiculos_->setCurrentCell(i, 0);
    }
  }
  vehiculos_->setToolTip(estado_.HintRejilla("GridHistoMatri"));
  PintarAverias();
}

void TFormHistoAverias::PintarAverias() {
  {
    const TFilaHistoAveria* actual = pagina_->Actual();
    // Rows are matched by Codigo here, while the lines and the printed report use CodAveria. The
    // two must not be swapped. With no current breakdown, -1 is passed.
    kit::PintarFilas(*grid_, pagina_->Filas(), actual == nullptr ? -1 : actual->Codigo, TextosFilaAveria);
    // The sorted column's title is plain, the others bold.
    QStringList columnas;
    for (const char* c : kColumnasHisto) columnas << QLatin1String(c);
    platform::grid::BoldTitlesBut(*grid_, pagina_->TituloNormal(columnas));
  }
  grid_->setToolTip(estado_.HintRejilla("GridHistoAverias"));
  MostrarLineas();
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Shows the groups and lines of the current breakdown. With none, breakdown 0 is passed on, so the
// sheets are still told to change and do not stay on the previous one.
void TFormHistoAverias::MostrarLineas() {
  grupos_->clear();
  grupos_->addItems(pagina_->Grupos());
  const TFilaHistoAveria* f = pagina_->Actual();
  kit::CambiarLineas(lineas_, pagina_->Vehiculo(), f == nullptr ? 0 : f->CodAveria);
}

// Opens the filter dialog and tells whether it was accepted. The printing and deleting actions use
// it to ask for their criteria, so a filter accepted there also stays applied to the window. On a
// cancel *c is left untouched.
bool TFormHistoAverias::Filtrar(kit::TCriteriosHisto* c) {
  bool aceptado = false;
  {
    TFormFiltroHistoAverVehi dialogo(ctx_, *pagina_, this);
    // The result is kept outside the block, because the dialog is gone when it is needed.
    aceptado = dialogo.ShowModal() == QDialog::Accepted;
  }
  // The dialog's Aceptar has already applied its criteria to the page, so the accepted filter is
  // read from there.
  if (aceptado && c != nullptr) *c = pagina_->Filtro();
  PintarAverias();
  return aceptado;
}

void TFormHistoAverias::Filtro() { Filtrar(); }

void TFormHistoAverias::VisualizarDatos() {
  if (pagina_->Actual() == nullptr) return;
  {
    TFormVerDatosHistoAver visor(ctx_, *pagina_, ini_, this);
    // The viewer moves the page's own current breakdown. The repaint after it puts the grid on the
    // record where the user stopped.
    visor.ShowModal();
  }
  PintarAverias();
}

void TFormHistoAverias::OcultarColumnas() { columnas_->OcultarVisualizar(this); }
void TFormHistoAverias::OcultarColumnasVehiculos() { columnas_vehiculos_->OcultarVisualizar(this); }

void TFormHistoAverias::EliminarMatricula() {
  // The list is read again only when the vehicle was really removed; a refusal leaves the window
  // as it is.
  if (kit::EliminarVehiculoHisto(ctx_, pagina_->Vehiculo())) {
    pagina_->Refrescar();
    Pintar();
  }
}

void TFormHistoAverias::DocumentoAnverso() { VerDocumento(true); }
void TFormHistoAverias::DocumentoReverso() { VerDocumento(false); }

// No current breakdown, an empty path and a file that does not exist all end in the same message,
// and only an existing file is opened.
void TFormHistoAverias::VerDocumento(bool anverso) {
  const TFilaHistoAveria* f = pagina_->Actual();
  const QString ruta = f == nullptr ? QString() : (anverso ? f->Anverso : f->Reverso);
  if (ruta.isEmpty() || !QFileInfo::exists(ruta)) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No encuentro el fichero"),
                           common::TipoMensaje::Atencion);
    return;
  }
  common::AbrirDocumento(ruta);
}

void TFormHistoAverias::QuitarFiltro() {
  pagina_->QuitarFiltro();
  PintarAverias();
}

void TFormHistoAverias::EliminarUno() {
  TEliminaHistoAverias regla(ctx_);
  const TFilaHistoAveria* f = pagina_->Actual();
  kit::ConProgreso(regla.Avanzar, [&] {
    // Without a current breakdown the rule receives code 0, and it decides what to do with that. f
    // points at the page's current row, so it must not be used after the Refrescar below.
    return regla.EliminarUno(f == nullptr ? 0 : f->Codigo, static_cast<long long>(pagina_->Filas().size()));
  });
  pagina_->Refrescar();
  Pintar();
}

// The rule gets the filter dialog as a callback and so chooses if and when to ask for criteria.
// The callback returns false on a cancel. The number of rows is taken before the rule starts, so
// it counts those listed before any new filter.
void TFormHistoAverias::EliminarMatriSele() {
  TEliminaHistoAverias regla(ctx_);
  kit::ConProgreso(regla.Avanzar, [&] {
    return regla.EliminarVehiculo(pagina_->Vehiculo(), static_cast<long long>(pagina_->Filas().size()),
                                  [this](kit::TCriteriosHisto& c) { return Filtrar(&c); });
  });
  pagina_->Refrescar();
  Pintar();
}

// Works on the company of the current vehicle and not on the vehicle itself, with the same
// callback for the criteria.
void TFormHistoAverias::EliminarTodos() {
  TEliminaHistoAverias regla(ctx_);
  kit::ConProgreso(regla.Avanzar, [&] {
    return regla.EliminarTodos(pagina_->EmpresaVehiculo(), [this](kit::TCriteriosHisto& c) { return Filtrar(&c); });
  });
  pagina_->Refrescar();
  Pintar();
}

void TFormHistoAverias::AveriaSeleccionada() {
  const TFilaHistoAveria* f = pagina_->Actual();
  // The null test comes first, so f is not read when nothing is selected. The preparation must
  // succeed before InformeHistoAverias is built, because the report is given only the context and
  // not the breakdown.
  if (f == nullptr || !PrepararHistoAveriaSeleccionada(ctx_, pagina_->Vehiculo(), f->CodAveria)) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No existen datos para confeccionar el informe"),
                           common::TipoMensaje::Atencion);
    return;
  }
  PrevisualizarAverias()(InformeHistoAverias(ctx_).Paginas, QStringLiteral("Listado de Averías"));
}

// Prints the history of one vehicle or of all, after asking for the criteria. It goes through
// three stages: filter, preparation with progress, and preview. A cancelled filter or an empty
// result ends it before the preview.
void TFormHistoAverias::Imprimir(bool soloUno) {
  kit::TCriteriosHisto filtro;
  if (!Filtrar(&filtro)) return;
  TCriteriosListaHistoAverias c;
  c.Taller = filtro.Taller;
  // The group is not a fixed field of the criteria; it is fetched by the key under which the
  // filter dialog added it.
  c.Grupo = filtro.Otro(kGrupo);
  c.Desde = filtro.Desde;
  c.Hasta = filtro.Hasta;
  c.Empresa = pagina_->EmpresaVehiculo();
  c.Vehiculo = pagina_->Vehiculo();
  // Vehicle and company are filled in for both kinds of list, and this flag tells the preparation
  // which kind is wanted.
  c.SoloUno = soloUno;
  int filas = 0;
  {
    // Kept in a block of its own so that the progress window is gone before the message or the
    // preview appears.
    kit::TVentanaProgreso ventana;
    kit::TFaseProgreso fase(&ventana, soloUno ? kit::TTituloProgreso::Actualizando : kit::TTituloProgreso::Informe);
    // The step number is ignored; each report from the preparation moves the phase on by one.
    app::lists::TProgreso pasos([&fase](int) { fase.Avanzar(); });
    filas = PrepararListaHistoAverias(ctx_, c, pasos);
  }
  if (filas < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No existen datos para confeccionar el informe"),
                           common::TipoMensaje::Atencion);
    return;
  }
  PrevisualizarAverias()(InformeHistoAverias(ctx_).Paginas, QStringLiteral("Listado de Averías"));
}

void TFormHistoAverias::ImprimeUno() { Imprimir(true); }
void TFormHistoAverias::ImprimeTodos() { Imprimir(false); }

void TFormHistoAverias::VolverABdOriginal() {
  {
    // The return dialog is told how many breakdowns are listed as it opens.
    TFormRetornaHistoAverVehi dialogo(ctx_, pagina_->Vehiculo(), static_cast<long long>(pagina_->Filas().size()), this);
    dialogo.ShowModal();
  }
  // Read again however the dialog was closed, since records may have been returned before the user
  // cancelled.
  pagina_->Refrescar();
  Pintar();
}

void TFormHistoAverias::PasaDatosExcel() {
  // The final true selects the history mode, which hides the choice between with and without
  // history.
  TFormFiltroExcelAverVehi dialogo(ctx_, pagina_->Vehiculo(), this, true);
  dialogo.ShowModal();
}

// ---- The viewer

TFormVerDatosHistoAver::TFormVerDatosHistoAver(const calc::CalcContext& ctx, TPaginaHistoAverias& pagina,
                                               QString rutaIni, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(pagina) {
  setObjectName("FormVerDatosHistoAver");
  setWindowTitle(QStringLiteral("Histórico de Averías"));
  auto* raiz = new QVBoxLayout(this);
  kit::CrearNavegadorVisor(*this, *raiz, [this](int paso) { Mover(paso); }, false);
  auto* paginas = new QTabWidget(this);
  paginas->setObjectName("PcEdAverias");
  datos_ = new QWidget;
  datos_->setObjectName("PanelDatos");
  auto* rejilla = new QGridLayout(datos_);
  // The number of fields and their captions are fixed here, from the record current at
  // construction. Pintar later writes only the values, so DatosActual must give the fields in the
  // same order for each record.
  const std::vector<std::pair<QString, QString>> campos = pagina_.DatosActual();
  for (int i = 0; i < static_cast<int>(campos.size()); ++i) {
    rejilla->addWidget(new QLabel(campos[static_cast<std::size_t>(i)].first), i, 0);
    auto* v = new QLabel;
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rejilla->addWidget(v, i, 1);
    valores_.push_back(v);
  }
  rejilla->addWidget(new QLabel(QStringLiteral("Grupo Avería")), 0, 2);
  grupos_ = new QListWidget;
  grupos_->setObjectName("GridGrupoAver");
  // The list starts below its title and runs to the last field. With 12 fields it begins in row 1
  // and spans 11 rows.
  rejilla->addWidget(grupos_, 1, 2, static_cast<int>(campos.size()) - 1, 1);
  paginas->addTab(kit::Desplazable(datos_), QStringLiteral("Datos Avería"));
  auto* descripcion = new QWidget;
  auto* capaDesc = new QVBoxLayout(descripcion);
  const auto memo = [&](const char* titulo, const char* nombre) {
    capaDesc->addWidget(new QLabel(QString::fromUtf8(titulo)));
    QLabel* m = kit::CrearMemo(nombre, false);
    capaDesc->addWidget(m, 1);
    return m;
  };
  averia_ = memo("Descripción de la Avería", "DbMAveria");
  reparacion_ = memo("Descripción de la Reparación", "DbMReparacion");
  notas_ = memo("Notas", "DbmObservaciones");
  paginas->addTab(descripcion, QStringLiteral("Descripción"));
  // The function captures the rutaIni parameter by reference, so it may only be called while the
  // constructor is running. Keeping it for later would leave a dangling reference.
  lineas_ = kit::AnadirHojasLineas(*paginas, {"Horas Trabajo", "Materiales", "Trabajos Extermos"},
                                   [this, &rutaIni](std::size_t i, QWidget* hoja) {
                                     return CrearDetalleAveria(ctx_, kTiposLineasAveria[i], rutaIni, hoja, true);
                                   });
  raiz->addWidget(paginas, 1);
  kit::CrearPieCancelar(*this, *raiz);
}

void TFormVerDatosHistoAver::FormShow() { Pintar(); }

void TFormVerDatosHistoAver::Mover(int paso) {
  // Moves the history window's page as well, since both share one object.
  pagina_.Mover(paso);
  Pintar();
}

void TFormVerDatosHistoAver::Pintar() {
  const std::vector<std::pair<QString, QString>> campos = pagina_.DatosActual();
  // Stops at the shorter of the two lists, so a record with a different number of fields cannot
  // run past the labels that were created.
  for (std::size_t i = 0; i < campos.size() && i < valores_.size(); ++i) valores_[i]->setText(campos[i].second);
  grupos_->clear();
  grupos_->addItems(pagina_.Grupos());
  const TFilaHistoAveria* f = pagina_.Actual();
  // Without a current breakdown the three texts are emptied, so those of the last record do not
  // stay on view.
  averia_->setText(f ? f->Averia : QString());
  reparacion_->setText(f ? f->Reparacion : QString());
  notas_->setText(f ? f->Observaciones : QString());
  kit::CambiarLineas(lineas_, pagina_.Vehiculo(), f == nullptr ? 0 : f->CodAveria);
}

// ---- The filter dialog

TFormFiltroHistoAverVehi::TFormFiltroHistoAverVehi(const calc::CalcContext& ctx, TPaginaHistoAverias& pagina,
                                                   QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(pagina), reglas_(ctx) {
  setObjectName("FormFiltroHistoAverVehi");
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  // The controls work directly on reglas_, which is why Aceptar can read the criteria from it
  // without collecting them first.
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx_, reglas_);
  controles_->AnadirCriterio(kGrupo, QStringLiteral("Grupo Avería"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
  const kit::TBotonesDialogo botones = kit::CrearBotonesDialogo(*this, *raiz, false, true);
  BtnAceptar = botones.aceptar;
  connect(botones.cancelar, &QPushButton::clicked, this, [this] { ctx_.estado->DialogoAceptado = false; });
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    // Applied before accept, because Filtrar reads the page's filter as soon as the dialog
    // returns.
    pagina_.AplicarFiltro(reglas_.Criterios());
    ctx_.estado->DialogoAceptado = true;
    accept();
  });
}

TFormFiltroHistoAverVehi::~TFormFiltroHistoAverVehi() = default;

void TFormFiltroHistoAverVehi::FormShow() {
  // Starts as not accepted, so closing the window by any way other than Aceptar leaves the flag
  // false.
  ctx_.estado->DialogoAceptado = false;
  // The rules take the page's current filter before the controls are shown, so the dialog opens
  // with the criteria in force.
  reglas_.Establecer(pagina_.Filtro());
  controles_->Mostrar();
}

// ---- The return dialog

TFormRetornaHistoAverVehi::TFormRetornaHistoAverVehi(const calc::CalcContext& ctx, int vehiculoHistorico,
                                                     long long registros, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormRetornaHistoAverVehi"),
                               std::make_unique<TRetornaHistoAverVehi>(ctx), QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Vehículo seleccionado"), QStringLiteral("Todos los Vehículos")}, 2,
                               owner),
      vehiculo_(vehiculoHistorico),
      registros_(registros) {
  // Uses the same key as the other group criteria, so the rules can find the chosen group under
  // kGrupo.
  Controles().AnadirCriterio(kGrupo, QStringLiteral("Grupo Avería"), "CbGrupoAveria", "GrupoAverias", "GRUPO",
                             "BtnEliminaFiltroG");
  // The handler does not close the dialog, so further returns can be made with other criteria. The
  // vehicle and the count are those given when the dialog was opened.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    kit::ConProgreso(Reglas().Pasos.Avanzar, [this] { return Reglas().Aceptar(vehiculo_, registros_); });
  });
}

}  // namespace averias
