/*
 * Shows the criteria dialog of the maintenance report and adds the report buttons to the
 * maintenance page. The choices live in filtro_: a handler passes the user's action to it, and
 * Pintar then sets the controls from it. While pintando_ is true the radio and date handlers do
 * nothing, which keeps changes made by the program from coming back as user input. Aceptar has
 * filtro_ stage the rows, builds the report from them and previews it, leaving the dialog open.
 */
#include "app/maintenance/forms/form_filtro_informe_mantto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/vista_previa_preparada.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/maintenance/forms/form_promedios_mantto.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/util_sistema.h"

namespace mantto {

namespace {

// A radio group: its items in `columnas` columns, ids 0.. in order.
QButtonGroup* Grupo(QWidget* padre, QGridLayout* rejilla, int fila, int columna, const QString& titulo,
                    const QStringList& opciones, int columnas, const char* nombre) {
  auto* caja = new QGroupBox(titulo, padre);
  caja->setObjectName(nombre);
  auto* l = new QGridLayout(caja);
  // The box is the group's parent, and the dialog relies on that to reach the sort box through
  // orden_->parent().
  auto* grupo = new QButtonGroup(caja);
  for (int i = 0; i < opciones.size(); ++i) {
    auto* r = new QRadioButton(opciones[i], caja);
    grupo->addButton(r, i);
    // The five sort choices in 3 columns put ids 0 to 2 in the first row and 3 and 4 in the
    // second.
    l->addWidget(r, i / columnas, i % columnas);
  }
  rejilla->addWidget(caja, fila, columna);
  return grupo;
}

void Marcar(QButtonGroup* grupo, int id) {
  // An exclusive group does not let its checked button be unchecked. Lifting the rule for a moment
  // allows an id of -1, which matches no button, to leave the whole group empty.
  grupo->setExclusive(false);
  for (QAbstractButton* b : grupo->buttons()) b->setChecked(grupo->id(b) == id);
  grupo->setExclusive(true);
}

// Runs a step of the dialog; an error goes to the program's error handler.
void Protegido(const std::function<void()>& paso) {
  common::EjecutarProtegido([&] {
    paso();
    return true;
  });
}

}  // namespace

// Builds one date row: label in column 0, edit with its calendar button in column 1, clear button
// in column 2. The clear button comes back through quitar, and connecting it is left to the
// caller.
QLineEdit* FilaFecha(QWidget* padre, QGridLayout* rejilla, int fila, const QString& etiqueta, const char* nombre,
                     const char* boton, QPushButton*& quitar) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  common::PrepararEditFecha(e, true);
  // padre must handle the Delete key in its eventFilter, as nothing here does.
  e->installEventFilter(padre);
  auto* calendario = new common::tBotonFecha(padre);
  calendario->setToolTip(common::TituloSeleccionarFecha());
  calendario->SetEditComp(e);
  quitar = BotonQuitarFiltro(padre, boton);
  auto* fila_fecha = new QHBoxLayout;
  fila_fecha->addWidget(e);
  fila_fecha->addWidget(calendario);
  rejilla->addWidget(new QLabel(etiqueta, padre), fila, 0);
  rejilla->addLayout(fila_fecha, fila, 1);
  rejilla->addWidget(quitar, fila, 2);
  return e;
}

TFormFiltroListaMantto::TFormFiltroListaMantto(const calc::CalcContext& ctx, std::function<int()> vehiculo,
                                               QWidget* owner)
    : tFormBase(owner), ctx_(ctx), vehiculo_(std::move(vehiculo)), filtro_(ctx) {
  setObjectName("FormFiltroListaMantto");
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  setFixedSize(511, 436);
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  // Only a default: the member can be given another function after construction. Aceptar tests it
  // first, so an empty one means no preview.
  Previsualizar = [](const TInformeMantto& i) {
    common::MostrarVistaPreviaPreparada(i.Paginas, QStringLiteral("Tareas de Mantenimiento"));
  };
  auto* raiz = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  raiz->addLayout(rejilla);
  vehiculos_ = Grupo(this, rejilla, 0, 0, QStringLiteral(" Vehículos "),
                     {QStringLiteral("Vehículo Selccionado"), QStringLiteral("Todos los Vehículos")}, 1,
                     "RgVehiculos");
  equipos_ = Grupo(this, rejilla, 0, 1, QStringLiteral(" Equipos "),
                   {QStringLiteral("Con Equipos"), QStringLiteral("Sin Equipos")}, 1, "RgEquipos");
  QStringList ordenes;
  // The radio ids follow this array, so the id passed to ElegirOrden is the index of the sort
  // choice in it.
  for (const TOrdenInformeMantto& o : OrdenesInformeMantto()) ordenes << QString::fromUtf8(o.opcion);
  orden_ = Grupo(this, rejilla, 1, 0, QStringLiteral(" Ordenado por...  "), ordenes, 3, "RgOrden");
  // Ids 0 and 1 must equal the values of TTipoTareaInforme, because Pintar casts the task kind
  // straight to a button id.
  tipo_ = Grupo(this, rejilla, 1, 1, QStringLiteral("Tareas"),
                {QStringLiteral("Mantenimiento"), QStringLiteral("Otras Tareas")}, 1, "RgTareas");
  secciones_ = Grupo(this, rejilla, 2, 0, QString(),
                     {QStringLiteral("Mano de Obra      "), QStringLiteral("Materiales"), QStringLiteral("Ambos")},
                     3, "RgSecciones");

  auto* datos = new QGridLayout;
  raiz->addLayout(datos);
  // The combo, label and clear button are returned through references to the members, so these are
  // null until their call below has run.
  auto combo = [&](int fila, const QString& etiqueta, QComboBox*& c, QLabel*& l, QPushButton*& quitar,
                   const char* tabla, const char* campo, const char* nombre, const char* boton) {
    l = new QLabel(etiqueta, this);
    c = new QComboBox(this);
    c->setObjectName(nombre);
    c->setMaxVisibleItems(30);
    app::lists::LlenarComboCatalogo(*c, ctx_, tabla, campo);
    c->installEventFilter(this);
    quitar = BotonQuitarFiltro(this, boton);
    datos->addWidget(l, fila, 0);
    datos->addWidget(c, fila, 1);
    datos->addWidget(quitar, fila, 2);
  };
  QLabel* lblTaller = nullptr;
  combo(0, QStringLiteral("Tareas Mantto."), tarea_, lblTarea_, quitarTarea_, "TareasMantto", "TAREA", "CbTareas",
        "BtnQuitarTarea");
  combo(1, QStringLiteral("Otras Tareas"), otra_, lblOtra_, quitarOtra_, "OtrasTareasMantto", "TAREA",
        "CbOtrasTareas", "BtnQuitarOtraTarea");
  combo(2, QStringLiteral("Taller"), taller_, lblTaller, quitarTaller_, "Talleres", "TALLER", "CbTaller",
        "BtnQuitarTaller");
  desde_ = FilaFecha(this, datos, 3, QStringLiteral("Desde"), "EdDesde", "BtnQuitarDesde", quitarDesde_);
  hasta_ = FilaFecha(this, datos, 4, QStringLiteral("Hasta"), "EdHasta", "BtnQuitarHasta", quitarHasta_);

  const app::lists::TBotonesPie pie = app::lists::CrearBotonesDialogo(
      *this, *raiz, {"BtnLimpiar", "&Limpiar", "Limpiar campos", app::lists::TLugarBoton::Derecha}, true, false);
  aceptar_ = pie.aceptar;
  QPushButton* cancelar = pie.cancelar;
  QPushButton* limpiar = pie.otro;

  // Takes the rule as a member function pointer, so the five groups share one handler: pass the id
  // on, then repaint. The repaint is needed because one choice can change other controls, as the
  // task kind does with the task combos.
  auto elegir = [this](QButtonGroup* g, void (TFiltroListaMantto::*accion)(int)) {
    connect(g, &QButtonGroup::idClicked, this, [this, accion](int id) {
      if (pintando_) return;
      (filtro_.*accion)(id);
      Pintar();
    });
  };
  elegir(vehiculos_, &TFiltroListaMantto::ElegirVehiculos);
  elegir(equipos_, &TFiltroListaMantto::ElegirEquipos);
  elegir(orden_, &TFiltroListaMantto::ElegirOrden);
  elegir(secciones_, &TFiltroListaMantto::ElegirSecciones);
  elegir(tipo_, &TFiltroListaMantto::ElegirTipoTarea);
  // activated is emitted only for a choice by the user, so Pintar can select entries without a
  // check of pintando_ here.
  auto codigo = [this](QComboBox* c, void (TFiltroListaMantto::*accion)(int)) {
    connect(c, &QComboBox::activated, this, [this, c, accion] {
      (filtro_.*accion)(c->currentData().toInt());
      Pintar();
    });
  };
  codigo(tarea_, &TFiltroListaMantto::ElegirTarea);
  codigo(otra_, &TFiltroListaMantto::ElegirOtraTarea);
  codigo(taller_, &TFiltroListaMantto::ElegirTaller);
  auto quitar = [this](QPushButton* b, void (TFiltroListaMantto::*accion)()) {
    connect(b, &QPushButton::clicked, this, [this, accion] {
      (filtro_.*accion)();
      Pintar();
    });
  };
  quitar(quitarTarea_, &TFiltroListaMantto::QuitarTarea);
  quitar(quitarOtra_, &TFiltroListaMantto::QuitarOtraTarea);
  quitar(quitarTaller_, &TFiltroListaMantto::QuitarTaller);
  // b and edit are structured bindings local to the loop, so the pointer is copied into e for the
  // handler to keep.
  for (auto [b, edit] : {std::pair{quitarDesde_, desde_}, std::pair{quitarHasta_, hasta_}}) {
    connect(b, &QPushButton::clicked, this, [this, e = edit] { QuitarFecha(e); });
  }
  // textChanged also comes when the program changes the text, which is why CambiarFecha checks
  // pintando_.
  connect(desde_, &QLineEdit::textChanged, this, [this] { CambiarFecha(desde_, true); });
  connect(hasta_, &QLineEdit::textChanged, this, [this] { CambiarFecha(hasta_, false); });
  // A click on the sort group beside its items.
  orden_->parent()->installEventFilter(this);
  connect(aceptar_, &QPushButton::clicked, this, &TFormFiltroListaMantto::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &TFormFiltroListaMantto::Cancelar);
  connect(limpiar, &QPushButton::clicked, this, &TFormFiltroListaMantto::Limpiar);
}

void TFormFiltroListaMantto::FormShow() {
  filtro_.Mostrar();
  Pintar();
}

void TFormFiltroListaMantto::CambiarFecha(QLineEdit* edit, bool desde) {
  if (pintando_) return;
  Protegido([&] {
    if (desde) {
      filtro_.CambiarDesde(edit->text());
    } else {
      filtro_.CambiarHasta(edit->text());
    }
  });
  // Outside the protected step, so the controls also return to the state of the criteria after a
  // date that raised an error.
  Pintar();
}

// The controls as the criteria stand.
void TFormFiltroListaMantto::Pintar() {
  // Blocks the handlers until the last line. The date texts are not written here, so code that
  // drops a date must also clear its edit.
  pintando_ = true;
  const TCriteriosListaMantto& c = filtro_.Criterios();
  Marcar(vehiculos_, filtro_.OpcionVehiculos());
  Marcar(equipos_, filtro_.OpcionEquipos());
  Marcar(orden_, filtro_.OpcionOrden());
  Marcar(secciones_, filtro_.OpcionSecciones());
  // Ninguna is -1 and matches no button, so both task kinds are shown unchecked.
  Marcar(tipo_, static_cast<int>(filtro_.TipoTarea()));
  for (auto [combo, valor] : {std::pair{tarea_, c.Tarea}, std::pair{otra_, c.OtraTarea}, std::pair{taller_, c.Taller}}) {
    app::lists::ElegirEnCombo(*combo, valor);
  }
  tarea_->setEnabled(filtro_.TareaHabilitada());
  lblTarea_->setEnabled(filtro_.TareaHabilitada());
  otra_->setEnabled(filtro_.OtraTareaHabilitada());
  lblOtra_->setEnabled(filtro_.OtraTareaHabilitada());
  // Needs both the matching task kind and a chosen task. With maintenance tasks chosen and Tarea
  // at 0, the combo is enabled but its clear button is not.
  quitarTarea_->setEnabled(filtro_.TareaHabilitada() && filtro_.QuitarTareaHabilitado());
  quitarOtra_->setEnabled(filtro_.OtraTareaHabilitada() && filtro_.QuitarOtraTareaHabilitado());
  quitarTaller_->setEnabled(filtro_.QuitarTallerHabilitado());
  quitarDesde_->setEnabled(filtro_.QuitarDesdeHabilitado());
  quitarHasta_->setEnabled(filtro_.QuitarHastaHabilitado());
  aceptar_->setEnabled(filtro_.AceptarHabilitado());
  pintando_ = false;
}

void TFormFiltroListaMantto::QuitarFecha(QLineEdit* edit) {
  if (edit == desde_) {
    filtro_.QuitarDesde();
  } else {
    filtro_.QuitarHasta();
  }
  // clear() emits textChanged. Without the flag, CambiarFecha would treat the empty text as a date
  // typed by the user, after the criterion has already been removed.
  pintando_ = true;
  edit->clear();
  pintando_ = false;
  Pintar();
}

void TFormFiltroListaMantto::Aceptar() {
  // Staging, building and previewing share one protected step, so an error in one of them skips
  // the rest.
  Protegido([&] {
    TFiltroListaMantto::TResultado r;
    filtro_.Progreso = &progreso_;
    // The vehicle is asked at each acceptance, with 0 standing for none when no function was
    // given.
    r = filtro_.Aceptar(vehiculo_ ? vehiculo_() : 0);
    // An empty vehicle list or a search without matches ends here, with the dialog still open to
    // change the criteria.
    if (r != TFiltroListaMantto::TResultado::Informe) return;
    const TCriteriosListaMantto& c = filtro_.Criterios();
    // Must follow the staging, since the report is made from the rows it left. c.Indice sets their
    // order, and ListaTareas() chooses between the task report and the report of all tasks.
    const TInformeMantto informe = InformeMantto(ctx_, OpcionesInformeMantto(c, filtro_.ListaTareas()), c.Indice);
    if (Previsualizar) Previsualizar(informe);
  });
}

void TFormFiltroListaMantto::Limpiar() {
  filtro_.Limpiar();
  // One flag covers both edits, so neither clear() reaches the criteria that were just reset; a
  // single Pintar then updates the controls.
  pintando_ = true;
  desde_->clear();
  hasta_->clear();
  pintando_ = false;
  Pintar();
}

void TFormFiltroListaMantto::Cancelar() {
  // Drops the workshop, dates and tasks before closing, so the criteria do not keep them after the
  // dialog is rejected.
  filtro_.Cancelar();
  reject();
}

bool TFormFiltroListaMantto::eventFilter(QObject* objeto, QEvent* evento) {
  // A radio button takes the clicks that hit it, so a release that reaches the box fell beside the
  // items. It removes the sort order, and returning false lets the box process the event too.
  if (objeto == orden_->parent() && evento->type() == QEvent::MouseButtonRelease) {
    filtro_.ElegirOrden(-1);
    Pintar();
    return false;
  }
  // Delete removes the whole criterion in a task, workshop or date control. On other watched
  // objects the key goes on to the base class.
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    if (objeto == tarea_) filtro_.QuitarTarea();
    else if (objeto == otra_) filtro_.QuitarOtraTarea();
    else if (objeto == taller_) filtro_.QuitarTaller();
    else if (objeto == desde_ || objeto == hasta_) QuitarFecha(static_cast<QLineEdit*>(objeto));
    else return tFormBase::eventFilter(objeto, evento);
    // QuitarFecha has already repainted, so only the combos need it here.
    if (qobject_cast<QComboBox*>(objeto) != nullptr) Pintar();
    // Consumes the key, so the control does not also apply its own Delete to the value.
    return true;
  }
  return tFormBase::eventFilter(objeto, evento);
}

void AbrirFiltroListaMantto(const calc::CalcContext& ctx, int vehiculo, QWidget* owner) {
  // The vehicle is fixed for the life of the dialog, so each report made from it uses the same
  // one.
  TFormFiltroListaMantto dialogo(ctx, [vehiculo] { return vehiculo; }, owner);
  dialogo.ShowModal();
}

void AbrirPromedioMantto(const calc::CalcContext& ctx, QWidget* owner) {
  TFormPromedioMantto dialogo(ctx, owner);
  dialogo.ShowModal();
}

void AnadirInformesMantto(TFormMantenimiento& pagina, const calc::CalcContext& ctx) {
  // The button's name marks a page that already has the report actions, so a second call adds
  // nothing.
  if (pagina.findChild<QToolButton*>("AccionImprimirMantto") != nullptr) return;
  QLabel* cuenta = pagina.findChild<QLabel*>("PnlNumRegMantto");
  QBoxLayout* barra = nullptr;
  for (QBoxLayout* l : pagina.findChildren<QBoxLayout*>()) {
    // The tool bar is the layout that directly holds the record count label; indexOf gives -1 for
    // the others. Without the label no bar is found and the page stays as it was.
    if (cuenta != nullptr && l->indexOf(cuenta) >= 0) barra = l;
  }
  if (barra == nullptr) return;
  // Becomes null when the page is destroyed, and the actions test it before they use the page.
  QPointer<TFormMantenimiento> p(&pagina);
  auto boton = [&](const char* nombre, const QString& texto, std::function<void()> accion) {
    auto* b = new QToolButton(&pagina);
    b->setObjectName(nombre);
    b->setText(texto);
    QObject::connect(b, &QToolButton::clicked, &pagina, [accion = std::move(accion)] { Protegido(accion); });
    // With 4 items the button is inserted at index 3 and the stretch moves to 4, so the second
    // button lands after the first.
    barra->insertWidget(barra->count() - 1, b);  // before the stretch
  };
  boton("AccionImprimirMantto", QStringLiteral("Tareas de Mantenimiento"), [ctx, p] {
    // Reads the page's vehicle at the click, so the report follows the current selection.
    if (p != nullptr) AbrirFiltroListaMantto(ctx, p->Pagina().Vehiculo(), p);
  });
  boton("AccionPromedioMantto", QStringLiteral("Promedio de Mantenimiento"), [ctx, p] {
    if (p != nullptr) AbrirPromedioMantto(ctx, p);
  });
}

}  // namespace mantto
