/*
 * Builds the editor of one route sheet and runs it for adding, editing or deleting. The sheet's
 * values live in the controller (ctl_): LeerControles copies the controls into it and MostrarDatos
 * writes them back, so typed values must be read before MostrarDatos runs or they are lost.
 * Changes to the itinerary, expense and fuel lines pass through Linea, which runs the controller's
 * action and fills the lists again. mostrando_ keeps a half-done fill from being read back, and
 * cerrando_ lets a finished form close without asking about changes.
 */
#include "app/routes/forms/form_ed_ruta.h"
#include "app/kit/forms/barra.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>

#include "app/calc/calc_datos.h"
#include "app/calc/consumo_combus.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/forms/menu_botones.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/routes/combus_ruta_linea.h"
#include "app/routes/forms/form_lineas_ruta.h"
#include "app/routes/lineas_ruta.h"
#include "app/routes/pagina_rutas.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace routes {
namespace {

QLineEdit* EditKmRuta(QWidget* padre, const char* nombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  common::PrepararEditNumero(e, false, false);
  return e;
}

// No reading shows as an empty box, which keeps it apart from a reading of 0.
void PonerKmRuta(QLineEdit* e, const std::optional<int>& km) {
  e->setText(km ? common::FormatearNumero(*km, 0) : QString());
}

// The counterpart of PonerKmRuta: a box without a number gives no value, not 0. Decimals are
// rounded to whole kilometres, so 1200.4 reads as 1200 and 1200.5 as 1201.
std::optional<int> KmDeEditRuta(const QLineEdit* e) {
  const auto v = common::NumeroDeEdit(e);
  if (!v) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

QLineEdit* EditHoraRuta(QWidget* padre, const char* nombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  // The mask only asks for digits, so 25:10 can be typed; HoraDeEditRuta is what turns it down.
  e->setInputMask("99:99;_");
  e->setMaximumWidth(70);
  return e;
}

// An untouched mask leaves just ":" and 25:10 is no time of day: both give an invalid QTime, which
// MostrarDatos shows as an empty box.
QTime HoraDeEditRuta(const QLineEdit* e) { return QTime::fromString(e->text(), "hh:mm"); }

// Fills a line list from scratch and stands on its first row, so the edit and delete buttons have
// a current line. The earlier position is not kept: after each refill the user is back on the
// first row. An empty list gets no current cell.
void LlenarRejillaRuta(QTableWidget& grid, const std::vector<TFilaRuta>& filas) {
  app::lists::VaciarRejillaLineas(grid);
  for (const TFilaRuta& f : filas) app::lists::AnadirFilaLinea(grid, f.codigo, f.textos);
  if (grid.rowCount() > 0) grid.setCurrentCell(0, 0);
}

}  // namespace

// The controller is made before any control, since the title already needs its vehicle data. The
// controls are then built, filled from the controller, and only after that are most of the change
// signals connected, so the first fill isn't taken for typing.
TFormEdRuta::TFormEdRuta(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo, int codigo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), ctl_(std::make_unique<TEdicionHojaRuta>(ctx, modo, vehiculo, codigo)) {
  setObjectName("TFormEdRuta");
  setWindowTitle(ctl_->Titulo() + "  " + ctl_->DatosVehiculo().matricula);
  resize(960, 660);
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* rejilla = new QGridLayout(datos);
  rejilla->setContentsMargins(0, 0, 0, 0);
  expediente_ = new QLineEdit(datos);
  expediente_->setObjectName("EditExpediente");
  expediente_->setMaxLength(10);
  conductor_ = new QComboBox(datos);
  conductor_->setObjectName("CBConductor");
  conductor_->setToolTip("Campo obligatorio");
  app::lists::LlenarComboCatalogo(*conductor_, ctx_, "Conductores", "CONDUCTOR");
  servicio_ = new QComboBox(datos);
  servicio_->setObjectName("CbServicio");
  app::lists::LlenarComboCatalogo(*servicio_, ctx_, "ServicioRuta", "SERVICIO");
  remolque_ = new QComboBox(datos);
  remolque_->setObjectName("CbRemolque");
  // The blank first row carries code 0, which the combo's handler reads as taking the trailer off.
  remolque_->addItem(QString(), 0);
  {
    // The trailers are read once, when the form is made; the block ends the query as soon as the
    // combo is filled.
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Cod_Matri, Matricula Into Memory DbRemolques from Remolques", "Order By Matricula"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      remolque_->addItem(calc::Texto(q.Campo("MATRICULA")), calc::Entero(q.Campo("COD_MATRI")));
    }
  }
  fe_sale_ = new QLineEdit(datos);
  fe_sale_->setObjectName("EditFeSale");
  fe_sale_->setToolTip("Campo obligatorio");
  common::PrepararEditFecha(fe_sale_, true);
  hora_sale_ = EditHoraRuta(datos, "EditHoraSale");
  fe_llega_ = new QLineEdit(datos);
  fe_llega_->setObjectName("EditFeLlega");
  common::PrepararEditFecha(fe_llega_, true);
  hora_llega_ = EditHoraRuta(datos, "EditHoraLlega");
  rejilla->addWidget(new QLabel("EXPEDIENTE Nº", datos), 0, 0);
  rejilla->addWidget(expediente_, 0, 1);
  rejilla->addWidget(new QLabel("Conductor", datos), 0, 2);
  rejilla->addWidget(conductor_, 0, 3, 1, 3);
  rejilla->addWidget(new QLabel("Sale el día", datos), 1, 0);
  rejilla->addWidget(fe_sale_, 1, 1);
  rejilla->addWidget(new QLabel("a las", datos), 1, 2);
  rejilla->addWidget(hora_sale_, 1, 3);
  rejilla->addWidget(new QLabel("Servicio a realizar", datos), 1, 4);
  rejilla->addWidget(servicio_, 1, 5);
  rejilla->addWidget(new QLabel("Regresa el día", datos), 2, 0);
  rejilla->addWidget(fe_llega_, 2, 1);
  rejilla->addWidget(new QLabel("a las", datos), 2, 2);
  rejilla->addWidget(hora_llega_, 2, 3);
  rejilla->addWidget(new QLabel("Remolque", datos), 2, 4);
  rejilla->addWidget(remolque_, 2, 5);
  // The vehicle's and the trailer's kilometres: at the start, at the end,
  // the distance.
  const auto grupo_km = [&](const char* titulo, QLineEdit*& inicio, QLineEdit*& fin, QLabel*& recorrido,
                            const char* nombre_inicio, const char* nombre_fin, const char* nombre_recorrido) {
    auto* grupo = new QGroupBox(titulo, datos);
    auto* fila = new QHBoxLayout(grupo);
    // The parameters are references to the form's own fields, so one lambda serves both groups.
    // They must be set before the loop below, which copies the pointers into its list.
    inicio = EditKmRuta(grupo, nombre_inicio);
    fin = EditKmRuta(grupo, nombre_fin);
    recorrido = new QLabel(grupo);
    recorrido->setObjectName(nombre_recorrido);
    for (auto [texto, w] : {std::pair<const char*, QWidget*>{"Al comenzar", inicio},
                            {"Al terminar", fin},
                            {"Recorrido", recorrido}}) {
      fila->addWidget(new QLabel(texto, grupo));
      fila->addWidget(w);
    }
    return grupo;
  };
  // Each group takes three of the grid's six columns, so vehicle and trailer stand side by side in
  // row 3.
  rejilla->addWidget(grupo_km(" Kilómetros Vehículo ", km_inicio_, km_fin_, recorrido_, "EditKmInicio",
                              "EditKmFin", "DbtRecorrido"),
                     3, 0, 1, 3);
  rejilla->addWidget(grupo_km(" Kilómetros Remolque ", km_ini_remol_, km_fin_remol_, recorrido_remol_,
                              "EditKmIniRemolque", "EditKmFinRemolque", "DbtRecorridoRemolque"),
                     3, 3, 1, 3);
  // The front and back scanned documents, picked from the program's
  // documents folder.
  auto* grupo_doc = new QGroupBox(" Documentos Asociados  ", datos);
  auto* fd = new QGridLayout(grupo_doc);
  const auto documento = [&](int fila, const char* texto, const char* nombre, const char* boton) {
    auto* e = new QLineEdit(grupo_doc);
    e->setObjectName(nombre);
    e->setToolTip("Fecha de depósito del teletipo");
    auto* b = new QPushButton("...", grupo_doc);
    b->setObjectName(boton);
    b->setToolTip("Seleccionar fichero");
    b->setMaximumWidth(30);
    // The edit is captured by value because `e` is a local pointer that is gone by the time of the
    // click.
    connect(b, &QPushButton::clicked, this, [this, e] {
      const QString f = QFileDialog::getOpenFileName(this, QString(), ctx_.estado->CarpetaPrograma + "/Documentos",
                                                     kit::FiltroDocumentosEscaneados());
      // A cancelled file dialog returns an empty name and must not wipe the document already
      // entered.
      if (!f.isEmpty()) e->setText(f);
    });
    fd->addWidget(new QLabel(texto, grupo_doc), fila, 0);
    fd->addWidget(e, fila, 1);
    fd->addWidget(b, fila, 2);
    return e;
  };
  anverso_ = documento(0, "Anverso", "EditAnverso", "BtnSelFicheroA");
  reverso_ = documento(1, "Reverso", "EditReverso", "BtnSelFicheroR");
  rejilla->addWidget(grupo_doc, 4, 0, 1, 6);
  raiz->addWidget(datos);

  auto* pestanas = new QTabWidget(this);
  pestanas->setObjectName("PcRuta");
  // A sheet opened for deletion is only shown: this flag turns off the line buttons and the data
  // panel and makes the two text boxes read-only.
  const bool borrado = modo == TModoEdicion::Eliminar;
  const auto pestana = [&](const char* titulo, const char* grid_nombre, const QStringList& titulos,
                           QTableWidget*& grid, std::initializer_list<app::lists::TBotonAccion> botones) {
    auto* hoja = new QWidget(pestanas);
    auto* v = new QVBoxLayout(hoja);
    auto* barra = new QHBoxLayout;
    app::lists::AnadirBotonesAccion(*barra, *hoja, botones);
    barra->addStretch(1);
    v->addLayout(barra);
    // The new page holds no other push buttons yet, so the search finds just this tab's. They are
    // collected because ActualizarBotones goes over them at each change.
    for (QPushButton* b : hoja->findChildren<QPushButton*>()) {
      b->setEnabled(!borrado);
      botones_linea_.push_back(b);
    }
    grid = new QTableWidget(hoja);
    grid->setObjectName(grid_nombre);
    app::lists::PrepararRejillaLineas(*grid, titulos);
    v->addWidget(grid, 1);
    // The current line's notes below the list.
    auto* notas = new QPlainTextEdit(hoja);
    // The list's name decides both the notes box's name and the table its notes come from; a name
    // other than the itineraries' is taken for the expenses.
    const bool itinerario = QLatin1String(grid_nombre) == QLatin1String("GridItinerariosRuta");
    notas->setObjectName(itinerario ? "DbmNotasItinerario" : "DbmNotasGasto");
    notas->setReadOnly(true);
    notas->setMaximumHeight(75);
    v->addWidget(notas);
    QTableWidget* lista = grid;
    const std::string tabla = itinerario ? "ItinerariosRuta" : "GastosRuta";
    // The notes are read from the table by the line's code each time the current cell changes,
    // also when LlenarRejillaRuta clears and refills the list.
    connect(lista, &QTableWidget::currentCellChanged, notas, [this, lista, notas, tabla] {
      notas->setPlainText(NotasLineaRuta(ctx_, tabla, app::lists::CodigoLineaActual(*lista)));
    });
    pestanas->addTab(hoja, titulo);
  };
  // The captions here do more than label: ActualizarBotones finds a button's list by the words
  // "Itinerario", "Gasto" or "Combustible" and knows the add buttons by "Añadir". The pop-up menus
  // name the same captions, so a changed text has to change in all these places.
  pestana("Itinerarios", "GridItinerariosRuta", TitulosItinerarios(), grid_iti_,
          {{"Añadir Itinerario", [this] { AnadirItinerario(); }},
           {"Editar Itinerario", [this] { EditarItinerario(); }},
           {"Eliminar Itinerario", [this] { EliminarItinerario(); }}});
  pestana("Gastos", "GridGastosRuta", TitulosGastos(true), grid_gastos_,
          {{"Añadir Gasto", [this] { AnadirGasto(); }},
           {"Editar Gasto", [this] { EditarGasto(); }},
           {"Eliminar Gasto", [this] { EliminarGasto(); }}});
  {
    // The fuel lines, one tab per fuel of the vehicle.
    auto* hoja = new QWidget(pestanas);
    auto* v = new QVBoxLayout(hoja);
    auto* barra = new QHBoxLayout;
    app::lists::AnadirBotonesAccion(*barra, *hoja,
                                    {{"Añadir Combustible", [this] { AnadirCombus(); }},
                                     {"Editar Combustible", [this] { EditarCombus(); }},
                                     {"Eliminar Combustible", [this] { EliminarCombus(); }}});
    barra->addStretch(1);
    v->addLayout(barra);
    for (QPushButton* b : hoja->findChildren<QPushButton*>()) {
      b->setEnabled(!borrado);
      b->setToolTip(b->text().startsWith(QStringLiteral("Añadir"))   ? QStringLiteral("Añadir nuevo consumo")
                    : b->text().startsWith(QStringLiteral("Editar")) ? QStringLiteral("Editar consumo")
                                                                     : QStringLiteral("Eliminar consumo"));
      botones_linea_.push_back(b);
    }
    combus_ = new TPestanasCombusRuta(ctx_, TRejillaCombus::Editor, "PcCombusRuta", "GridCombusRuta", true, hoja);
    // The tabs come from the vehicle's fuels. AnadirCombus and MostrarTotalesCombus later take
    // their fuel data from the same tabs.
    combus_->MostrarPestanas(PestanasCombusRuta(ctx_, ctl_->Vehiculo()), 1);
    // The totals of the fuel in front: distance, litres, money, average.
    auto* totales = new QHBoxLayout;
    // Each entry holds the address of a label field, so the loop both creates the labels and
    // stores them where MostrarTotalesCombus writes.
    for (const auto& [texto, etiqueta, nombre] :
         {std::tuple{"Total recorrido:", &tot_recorrido_, "TotRecoKm"}, {"Total consumido:", &tot_consumo_, "TotConsuKm"},
          {"Total importe:", &tot_importe_, "TotImporteKm"}, {"Consumo medio  X 100 Km", &tot_x100_, "TotX100Km"}}) {
      totales->addWidget(new QLabel(QString::fromUtf8(texto), hoja));
      *etiqueta = new QLabel(hoja);
      (*etiqueta)->setObjectName(QLatin1String(nombre));
      totales->addWidget(*etiqueta);
    }
    totales->addStretch(1);
    v->addLayout(totales);
    v->addWidget(combus_, 1);
    pestanas->addTab(hoja, "Combustible");
    // Another fuel in front means other totals and another list behind the fuel buttons, so both
    // are worked out again.
    connect(combus_, &QTabWidget::currentChanged, this, [this] {
      MostrarTotalesCombus();
      ActualizarBotones();
    });
    // The three fuel lists are numbered from 1, like the slots.
    for (int n = 1; n <= 3; ++n) {
      connect(combus_->Grid(n), &QTableWidget::cellDoubleClicked, this, [this] {
        if (!botones_linea_.empty() && ctl_->Modo() != TModoEdicion::Eliminar) EditarCombus();
      });
    }
  }
  // The line lists' pop-up menus run their buttons; each list keeps its
  // column layout and offers the column chooser; a double click edits.
  kit::MenuDeBotones(*grid_iti_, *this, {"Añadir Itinerario", "Editar Itinerario", "Eliminar Itinerario", "-"});
  kit::MenuDeBotones(*grid_gastos_, *this, {"Añadir Gasto", "Editar Gasto", "Eliminar Gasto", "-"});
  combus_->MenuDeBotones(*this, {"Añadir Combustible", "Editar Combustible", "Eliminar Combustible", "-"});
  for (const auto& [g, nombre] : {std::pair{grid_iti_, "GridItinerariosRuta"}, std::pair{grid_gastos_, "GridGastosRuta"}}) {
    auto* columnas = new app::lists::TColumnasLinea(ctx_, *g, QLatin1String(nombre),
                                                    QStringLiteral("fConfig") + QLatin1String(nombre), false);
    columnas->AplicarAlMostrar();
  }
  // The double click doesn't pass through the buttons, so their disabled state wouldn't stop it;
  // the mode has to be tested here too.
  connect(grid_iti_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (ctl_->Modo() != TModoEdicion::Eliminar) EditarItinerario();
  });
  connect(grid_gastos_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (ctl_->Modo() != TModoEdicion::Eliminar) EditarGasto();
  });
  operarios_ = new QPlainTextEdit(pestanas);
  operarios_->setObjectName("DbmOperarios");
  pestanas->addTab(operarios_, "Operarios");
  notas_ = new QPlainTextEdit(pestanas);
  notas_->setObjectName("DbmNotas");
  pestanas->addTab(notas_, "Notas");
  raiz->addWidget(pestanas, 1);

  aceptar_ = kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });

  // The data must be shown before the lines are filled: LlenarLineas ends in ActualizarBotones,
  // which reads the controls into the controller and would overwrite the sheet with empty boxes.
  MostrarDatos();
  LlenarLineas();
  // Disabling the panel covers its children as well, so the trailer readings stay closed even
  // where MostrarDatos enables them. The two text boxes are read-only instead, which still lets a
  // long text be scrolled.
  datos->setEnabled(!borrado);
  operarios_->setReadOnly(borrado);
  notas_->setReadOnly(borrado);
  // Reaches each line edit that exists by now, including dates, hours and readings, so that typing
  // in one of them judges the Aceptar button again.
  for (QLineEdit* e : findChildren<QLineEdit*>()) connect(e, &QLineEdit::textChanged, this, [this] { ActualizarBotones(); });
  for (QComboBox* c : {conductor_, servicio_}) {
    connect(c, &QComboBox::currentIndexChanged, this, [this] { ActualizarBotones(); });
  }
  // The departure date, once whole, becomes the return date too; leaving
  // the return date or an end reading checks it against its start.
  connect(fe_sale_, &QLineEdit::textChanged, this, [this] {
    // A date still being typed is not valid and is passed over. The flag stops the loop that
    // MostrarDatos would start by writing this same box.
    if (mostrando_ || !common::FechaDeEdit(fe_sale_).isValid()) return;
    // The rest of the form is read first, as the MostrarDatos below rewrites the controls from the
    // controller's data.
    LeerControles();
    ctl_->FijarFechaSale(common::FechaDeEdit(fe_sale_));
    MostrarDatos();
  });
  // Ties a box to a rule of the controller that returns a warning, or an empty text when all is in
  // order. A warning puts the focus back in the box but leaves the typed value there and in the
  // data; otherwise the form is shown again, with the distances worked out from the new value.
  const auto al_salir = [this](QLineEdit* edit, QString (TEdicionHojaRuta::*regla)() const,
                               common::TipoMensaje tipo) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, regla, tipo] {
      if (mostrando_) return;
      LeerControles();
      if (const QString aviso = (ctl_.get()->*regla)(); !aviso.isEmpty()) {
        common::MostrarMensaje("Atención", aviso, tipo);
        edit->setFocus();
        return;
      }
      MostrarDatos();
    });
  };
  al_salir(fe_llega_, &TEdicionHojaRuta::SalirFechaLlega, common::TipoMensaje::Atencion);
  al_salir(km_fin_, &TEdicionHojaRuta::SalirKmFin, common::TipoMensaje::Error);
  al_salir(km_fin_remol_, &TEdicionHojaRuta::SalirKmFinRemolque, common::TipoMensaje::Atencion);
  connect(remolque_, &QComboBox::currentIndexChanged, this, [this] {
    // Read while the data still hold the earlier trailer, because LeerControles takes the
    // trailer's readings only when there is one. The combo's new choice reaches the controller
    // just below.
    LeerControles();
    const int codigo = remolque_->currentData().toInt();
    if (codigo > 0) {
      ctl_->ElegirRemolque(codigo);
    } else {
      ctl_->QuitarRemolque();
    }
    // Shows the trailer's readings as the controller left them and opens or closes their boxes. It
    // blocks this combo's signals, so the handler doesn't call itself.
    MostrarDatos();
  });
  ActualizarBotones();
}

// Defined here, where TEdicionHojaRuta is a complete type, as the unique_ptr needs to delete it.
TFormEdRuta::~TFormEdRuta() = default;

void TFormEdRuta::MostrarDatos() {
  // The controls are filled from the controller: their change signals must
  // not read them back half-filled.
  mostrando_ = true;
  const TDatosHoja& d = ctl_->Datos();
  // The trailer combo needs a blocker besides the flag, since its handler doesn't look at
  // mostrando_ and would choose the trailer again in the controller.
  const QSignalBlocker b1(remolque_);
  expediente_->setText(d.expediente);
  app::lists::ElegirEnCombo(*conductor_, d.conductor);
  app::lists::ElegirEnCombo(*servicio_, d.servicio);
  app::lists::ElegirEnCombo(*remolque_, d.remolque);
  common::PonerFechaEnEdit(fe_sale_, d.fecha_sale);
  common::PonerFechaEnEdit(fe_llega_, d.fecha_llega);
  hora_sale_->setText(d.hora_sale.isValid() ? d.hora_sale.toString("hh:mm") : QString());
  hora_llega_->setText(d.hora_llega.isValid() ? d.hora_llega.toString("hh:mm") : QString());
  anverso_->setText(d.anverso);
  reverso_->setText(d.reverso);
  PonerKmRuta(km_inicio_, d.km_inicio);
  PonerKmRuta(km_fin_, d.km_fin);
  PonerKmRuta(km_ini_remol_, d.km_ini_remol);
  PonerKmRuta(km_fin_remol_, d.km_fin_remol);
  const bool remolque = d.remolque > 0;
  // Without a trailer there is nothing to read: the boxes are closed, and LeerControles skips them
  // by the same test.
  km_ini_remol_->setEnabled(remolque);
  km_fin_remol_->setEnabled(remolque);
  // Written only when different, because setPlainText moves the cursor to the start and empties
  // the undo history, which would disturb someone typing here.
  if (operarios_->toPlainText() != d.operarios) operarios_->setPlainText(d.operarios);
  if (notas_->toPlainText() != d.observaciones) notas_->setPlainText(d.observaciones);
  // The distance is optional; without one the label is left blank rather than showing 0.
  const auto recorrido = ctl_->Recorrido();
  recorrido_->setText(recorrido ? common::FormatearNumero(*recorrido, 0) : QString());
  const auto recorrido_remol = ctl_->RecorridoRemolque();
  recorrido_remol_->setText(recorrido_remol ? common::FormatearNumero(*recorrido_remol, 0) : QString());
  mostrando_ = false;
  // Must come after the flag is cleared, as ActualizarBotones returns at once while it is set.
  ActualizarBotones();
}

// Copies the controls into the controller's data without checking them; empty or unfinished boxes
// become missing values. The trailer's code is left out on purpose of the copy: it changes only
// through the combo's handler, by ElegirRemolque or QuitarRemolque.
void TFormEdRuta::LeerControles() {
  TDatosHoja& d = ctl_->Datos();
  d.expediente = expediente_->text().trimmed();
  d.conductor = conductor_->currentData().toInt();
  // The name goes with the code; with code 0 it is emptied, whatever text the combo shows.
  d.s_conductor = d.conductor > 0 ? conductor_->currentText() : QString();
  d.servicio = servicio_->currentData().toInt();
  d.s_servicio = d.servicio > 0 ? servicio_->currentText() : QString();
  d.fecha_sale = common::FechaDeEdit(fe_sale_);
  d.fecha_llega = common::FechaDeEdit(fe_llega_);
  d.hora_sale = HoraDeEditRuta(hora_sale_);
  d.hora_llega = HoraDeEditRuta(hora_llega_);
  d.km_inicio = KmDeEditRuta(km_inicio_);
  d.km_fin = KmDeEditRuta(km_fin_);
  if (d.remolque > 0) {
    d.km_ini_remol = KmDeEditRuta(km_ini_remol_);
    d.km_fin_remol = KmDeEditRuta(km_fin_remol_);
  }
  d.anverso = anverso_->text().trimmed();
  d.reverso = reverso_->text().trimmed();
  d.operarios = operarios_->toPlainText();
  d.observaciones = notas_->toPlainText();
}

void TFormEdRuta::LlenarLineas() {
  const int ruta = ctl_->Codigo();
  LlenarRejillaRuta(*grid_iti_, FilasItinerarios(ctx_, ruta));
  LlenarRejillaRuta(*grid_gastos_, FilasGastos(ctx_, ruta));
  // The fuel lists come before the totals, because MostrarTotalesCombus passes on the number of
  // rows in the list.
  combus_->Llenar(ruta);
  MostrarTotalesCombus();
  ActualizarBotones();
}

// Reads the form and sets the Aceptar and line buttons to match. It is called on each change, so
// it also keeps the controller's data up to date while the user types.
void TFormEdRuta::ActualizarBotones() {
  if (!aceptar_ || mostrando_) return;
  LeerControles();
  aceptar_->setEnabled(ctl_->PuedeAceptar());
  const bool borrado = ctl_->Modo() == TModoEdicion::Eliminar;
  for (QPushButton* b : botones_linea_) {
    const QString t = b->text();
    const bool combus = t.contains("Combustible");
    // The caption picks the list; for fuel it is the list of the tab in front.
    QTableWidget* grid = t.contains("Itinerario") ? grid_iti_ : t.contains("Gasto") ? grid_gastos_ : combus_->GridActual();
    const bool sobre_fila = !t.startsWith(QStringLiteral("Añadir"));
    // Fuel lines need a fuel of the vehicle.
    const bool puede = !combus || combus_->Slot() > 0;
    // With an empty expense list "Añadir Gasto" is on and "Editar Gasto" off. "Añadir Combustible"
    // also works on an empty list, provided a fuel tab is in front.
    b->setEnabled(!borrado && puede && (!sobre_fila || (grid && grid->rowCount() > 0)));
  }
}

// The common path for line changes: reads the form, runs the action, reports an exception, and
// shows everything again whether it worked or not. The result is false only when the action threw;
// the line dialogs get it as the answer to their save.
bool TFormEdRuta::Linea(const std::function<void()>& accion) {
  bool hecho = false;
  // The action works on the controller, which must know what was typed in the sheet, and the
  // MostrarDatos below would otherwise undo it.
  LeerControles();
  try {
    accion();
    hecho = true;
  } catch (const std::exception&) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al EDITAR registro."));
  }
  // A line may move the sheet's end readings.
  MostrarDatos();
  LlenarLineas();
  return hecho;
}

void TFormEdRuta::AnadirItinerario() {
  // In the calls of this form 1 goes with adding, 2 with editing and 3 with deleting; a new line
  // has no code yet, hence the 0.
  if (!PuedeAbrirRegistroRuta(ctx_, TListaRuta::Itinerarios, 1, 0)) return;
  // The proposed line is made by the controller, so it has to see the values now on screen.
  LeerControles();
  const TLineaItinerario nueva = ctl_->ItinerarioNuevo();
  // Declared outside the try so that the dialog runs after it: only a failure while making the
  // dialog is reported as one that could not be opened.
  std::unique_ptr<TFormEdItinerariosRuta> dialogo;
  try {
    dialogo = std::make_unique<TFormEdItinerariosRuta>(
        ctx_, TModoEdicion::Anadir, "Añadir Datos de Itinerario", nueva,
        [this](const TLineaItinerario& l) { return Linea([&] { ctl_->AnadirItinerario(l); }); }, this);
  } catch (const std::exception&) {
    // The dialog reads its catalogues when it is made.
    common::tExcepcion::Registrar(std::current_exception(), QStringLiteral("Error al intentar AÑADIR registro."));
    common::MostrarMensaje("Atención", "No se ha podido abrir el diálogo de Itinerarios de Ruta",
                           common::TipoMensaje::Error);
    return;
  }
  dialogo->ShowModal();
}

void TFormEdRuta::EditarItinerario() {
  const int codigo = app::lists::CodigoLineaActual(*grid_iti_);
  if (!PuedeAbrirRegistroRuta(ctx_, TListaRuta::Itinerarios, 2, codigo)) return;
  // The line is read again from its table rather than from the list's texts. If it is no longer
  // there, nothing opens.
  const std::optional<TLineaItinerario> l = LeerItinerario(ctx_, codigo);
  if (!l) return;
  TFormEdItinerariosRuta dialogo(
      ctx_, TModoEdicion::Editar, "Editar Datos de Itinerario", *l,
      [this, codigo](const TLineaItinerario& n) { return Linea([&] { ctl_->EditarItinerario(codigo, n); }); },
      this);
  dialogo.ShowModal();
}

void TFormEdRuta::EliminarItinerario() {
  const int codigo = app::lists::CodigoLineaActual(*grid_iti_);
  // The permission is tested first, so the user isn't asked to confirm a deletion that can't be
  // done.
  if (!PuedeAbrirRegistroRuta(ctx_, TListaRuta::Itinerarios, 3, codigo) || !warehouse::ConfirmarEliminar()) return;
  Linea([&] { ctl_->EliminarItinerario(codigo); });
}

// With plate 1234ABC and unit 7, "Añadir" gives "Añadir Gastos Ruta - 1234ABC / 7".
QString TFormEdRuta::TituloGastoRuta(const char* accion) const {
  return QString::fromUtf8(accion) + " Gastos Ruta - " + ctl_->DatosVehiculo().matricula + " / " +
         ctl_->DatosVehiculo().cod_unidad;
}

void TFormEdRuta::AnadirGasto() {
  if (!PuedeAbrirRegistroRuta(ctx_, TListaRuta::Gastos, 1, 0)) return;
  TLineaGasto l;
  // A new expense starts on the departure date as typed in the form, and with a quantity of one.
  l.fecha = common::FechaDeEdit(fe_sale_);
  l.cantidad = 1;
  TFormEdGastosRuta dialogo(ctx_, TModoEdicion::Anadir, TituloGastoRuta("Añadir"), l, [this](const TLineaGasto& n) {
    return Linea([&] { ctl_->AnadirGasto(n); });
  }, this);
  dialogo.ShowModal();
}

void TFormEdRuta::EditarGasto() {
  const int codigo = app::lists::CodigoLineaActual(*grid_gastos_);
  if (!PuedeAbrirRegistroRuta(ctx_, TListaRuta::Gastos, 2, codigo)) return;
  const std::optional<TLineaGasto> l = LeerGasto(ctx_, codigo);
  if (!l) return;
  TFormEdGastosRuta dialogo(
      ctx_, TModoEdicion::Editar, TituloGastoRuta("Editar"), *l,
      [this, codigo](const TLineaGasto& n) { return Linea([&] { ctl_->EditarGasto(codigo, n); }); }, this);
  dialogo.ShowModal();
}

void TFormEdRuta::EliminarGasto() {
  const int codigo = app::lists::CodigoLineaActual(*grid_gastos_);
  if (!PuedeAbrirRegistroRuta(ctx_, TListaRuta::Gastos, 3, codigo) || !warehouse::ConfirmarEliminar()) return;
  Linea([&] { ctl_->EliminarGasto(codigo); });
}

void TFormEdRuta::AnadirCombus() {
  const int slot = combus_->Slot();
  if (slot <= 0) return;
  // The arrival date and the end reading copied below must be those on screen, not the ones last
  // read.
  LeerControles();
  THojaCombus hoja;
  hoja.vehiculo = ctl_->Vehiculo();
  hoja.ruta = ctl_->Codigo();
  hoja.fecha_llega = ctl_->Datos().fecha_llega;
  hoja.km_fin = ctl_->Datos().km_fin;
  // Slots count from 1 and the tabs from 0, so slot 2 takes element 1; the test above rules out a
  // slot of 0.
  const TPestanaCombus& pestana = combus_->Pestanas()[static_cast<std::size_t>(slot - 1)];
  TLineaCombusRuta l = LineaCombusRutaNueva(ctx_, hoja, slot, pestana);
  // Who refuelled last in this editor is proposed again.
  l.repostado_por = repostado_por_;
  TFormEdCombusRuta dialogo(ctx_, TModoEdicion::Anadir, pestana, l, [this](const TLineaCombusRuta& n) {
    // The name is remembered only after the line was stored; a failure or a warning returns false
    // and leaves the earlier one.
    if (!GuardarCombus([&] { return ctl_->AnadirCombus(n); })) return false;
    repostado_por_ = n.repostado_por;
    return true;
  }, this);
  dialogo.ShowModal();
}

void TFormEdRuta::EditarCombus() { AbrirCombus(TModoEdicion::Editar); }

void TFormEdRuta::EliminarCombus() { AbrirCombus(TModoEdicion::Eliminar); }

// Serves both editing and deleting: the dialog is the same and only the save step differs. Without
// a current line, or when it can't be read any more, nothing opens.
void TFormEdRuta::AbrirCombus(TModoEdicion modo) {
  QTableWidget* grid = combus_->GridActual();
  const int codigo = grid ? app::lists::CodigoLineaActual(*grid) : 0;
  if (codigo <= 0) return;
  const auto l = LeerLineaCombusRuta(ctx_, codigo);
  if (!l) return;
  // Deleting shows the line, nothing to change; Aceptar asks and deletes.
  const TPestanaCombus& pestana = combus_->Pestanas()[static_cast<std::size_t>(std::clamp(l->slot, 1, 3) - 1)];
  TFormEdCombusRuta dialogo(
      ctx_, modo, pestana, *l,
      [this, codigo, modo](const TLineaCombusRuta& n) {
        // A deletion returns no warning text, so it goes straight to Linea; an edit can be refused
        // with one and needs GuardarCombus.
        if (modo == TModoEdicion::Eliminar) return Linea([&] { ctl_->EliminarCombus(codigo); });
        return GuardarCombus([&] { return ctl_->EditarCombus(codigo, n); });
      },
      this);
  dialogo.ShowModal();
}

void TFormEdRuta::MostrarTotalesCombus() {
  const int slot = combus_->Slot();
  calc::ConsumptionFigures c;
  if (slot > 0) {
    std::array<int, 3> combustibles{};
    // The calculation gets the fuel codes of all three tabs, whichever is in front.
    for (int i = 0; i < 3; ++i) combustibles[static_cast<std::size_t>(i)] = combus_->Pestanas()[static_cast<std::size_t>(i)].cod_combus;
    // The calculation's slot counts from 0, so the second tab is passed as 1.
    c = calc::CalcularConsumoMedioRuta(ctx_, slot - 1, combus_->Grid(slot)->rowCount(), ctl_->Codigo(), combustibles);
  }
  // A figure that is missing leaves its label blank; the others show two decimals.
  const auto texto = [](const std::optional<double>& v) { return v ? common::FormatearNumero(*v, 2) : QString(); };
  tot_recorrido_->setText(texto(c.distancia));
  tot_consumo_->setText(texto(c.cantidad));
  tot_importe_->setText(texto(c.importe));
  tot_x100_->setText(texto(c.por_100km));
}

// Wraps Linea for actions that can refuse by returning a text instead of throwing. Linea counts
// such a refusal as done, so both results are needed: an exception gives false with no text, a
// refusal gives its text and false, and only an empty text without an exception gives true.
bool TFormEdRuta::GuardarCombus(const std::function<QString()>& guardar) {
  QString aviso;
  const bool hecho = Linea([&] { aviso = guardar(); });
  if (!aviso.isEmpty()) common::MostrarMensaje("Atención", aviso, common::TipoMensaje::Atencion);
  return hecho && aviso.isEmpty();
}

void TFormEdRuta::Aceptar() {
  LeerControles();
  if (ctl_->Modo() == TModoEdicion::Eliminar) {
    if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro seleccionado?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      return;
    }
  } else if (const QString aviso = ctl_->SalirKmFin(); !aviso.isEmpty()) {
    common::MostrarMensaje("Atención", aviso, common::TipoMensaje::Error);
    return;
  }
  try {
    const TResultadoRuta r = ctl_->Aceptar();
    if (!r.hecho) {
      // A refusal by the controller keeps the form open with its data, so the user can correct it
      // and accept again.
      common::MostrarMensaje("Atención", r.mensaje, common::TipoMensaje::Atencion);
      return;
    }
  } catch (const calc::EErrorAceptar& e) {
    // Only the accept error is handled here; another exception goes on to the caller.
    app::lists::ProcesarErrorAceptar(e);
    return;
  }
  // From here on reject() would close without a question and without cancelling in the controller.
  cerrando_ = true;
  accept();
}

// Goes through reject(), so the button asks about changes like any other way of closing that ends
// there.
void TFormEdRuta::Cancelar() { reject(); }

void TFormEdRuta::reject() {
  if (!cerrando_) {
    // Without this, the comparison in HayCambios could miss text typed in the notes or crew boxes,
    // which have no change signal of their own connected here.
    LeerControles();
    if (ctl_->HayCambios()) {
      if (!common::MostrarPregunta("Atención", "¿Desea cancelar las modificaciones realizadas?", true,
                                   common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
        return;
      }
      // The controller is told to cancel only when there were changes and the user agreed to drop
      // them; answering no leaves the form open as it was.
      ctl_->Cancelar();
    }
  }
  cerrando_ = true;
  common::tFormBase::reject();
}

}  // namespace routes
