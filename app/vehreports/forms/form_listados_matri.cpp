/*
 * Builds the report dialog's controls and ties them to TDialogoListados, which holds the criteria
 * and decides what is enabled. An event goes through a wrapper that calls one rule and then
 * Mostrar, which writes the rules' state back to the controls. While Mostrar writes, mostrando_
 * makes the wrappers ignore the signals it causes. The date boxes are the exception: Mostrar does
 * not write them, so code that drops a date must also empty its box. Option numbers and list
 * positions are passed to the rules as they are, so the order of the texts matters.
 */
#include "app/vehreports/forms/form_listados_matri.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/combos_catalogo.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/vehreports/listados_matri.h"
#include "common/colores_foco.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace vehreports {

namespace {

// Creates a titled box of radio buttons and returns their group. A button's id is its position in
// items, which is the number the handlers pass to the rules. The group is a child of the box,
// which HabilitarGrupoListados depends on.
QButtonGroup* GrupoListados(QWidget* padre, QLayout* capa, const QString& nombre, const QString& titulo,
                            const QStringList& items, int columnas) {
  auto* caja = new QGroupBox(titulo, padre);
  caja->setObjectName(nombre);
  auto* rejilla = new QGridLayout(caja);
  rejilla->setContentsMargins(6, 2, 6, 2);
  rejilla->setVerticalSpacing(1);
  auto* grupo = new QButtonGroup(caja);
  grupo->setObjectName(nombre);
  // Down each column first, as the kinds are numbered.
  const int filas = (static_cast<int>(items.size()) + columnas - 1) / columnas;
  // filas is rounded up: 5 items in 2 columns give 3 rows, so items 0 to 2 fill the first column
  // and 3 and 4 the second. With no items filas is 0, but the loop does not run and nothing is
  // divided by it.
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], caja);
    grupo->addButton(r, i);
    rejilla->addWidget(r, i % filas, i / filas);
  }
  capa->addWidget(caja);
  return grupo;
}

// Checks the item (none for -1) without running the group's handler.
void MarcarOpcionListados(QButtonGroup* grupo, int item) {
  const QSignalBlocker bloqueo(grupo);
  if (item < 0) {
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // they are all cleared and restored right after.
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons()) b->setChecked(false);
    grupo->setExclusive(true);
  } else if (QAbstractButton* b = grupo->button(item)) {
    // An item with no button in the group leaves the marks as they were.
    b->setChecked(true);
  }
}

// Disables the box that GrupoListados made the group's parent, and with it the title and the radio
// buttons inside.
void HabilitarGrupoListados(QButtonGroup* grupo, bool habilitado) {
  if (auto* caja = qobject_cast<QWidget*>(grupo->parent())) caja->setEnabled(habilitado);
}

QComboBox* ComboListados(QWidget* padre, const char* nombre) {
  auto* combo = new QComboBox(padre);
  combo->setObjectName(QString::fromLatin1(nombre));
  combo->setMaxVisibleItems(15);
  return combo;
}

QLineEdit* EditFechaListados(QWidget* padre, const char* nombre) {
  auto* edit = new QLineEdit(padre);
  edit->setObjectName(QString::fromLatin1(nombre));
  // Blanks show as "_" but are left out of the text that textChanged carries: an empty box sends
  // "//" and one holding only the day 31 sends "31//". Only a fully typed date reaches ten
  // characters.
  edit->setInputMask(QStringLiteral("99/99/9999;_"));
  edit->setFixedWidth(90);
  return edit;
}

}  // namespace

TFormListadosMatri::TFormListadosMatri(const calc::CalcContext& ctx, int vehiculo, std::string indice,
                                       TDialogoListados::TEnlaces enlaces, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), vehiculo_(vehiculo), indice_(std::move(indice)) {
  setObjectName(QStringLiteral("FormListadosMatri"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  // Must come before enlaces is moved into the dialog. A caller that gives its own progress object
  // keeps it; otherwise the window's is used, which is declared before dialogo_ and so outlives
  // it.
  if (enlaces.Progreso == nullptr) enlaces.Progreso = &progreso_;
  dialogo_ = std::make_unique<TDialogoListados>(ctx_, std::move(enlaces));

  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* columnas = new QHBoxLayout(datos);
  columnas->setContentsMargins(0, 0, 0, 0);
  auto* izquierda = new QVBoxLayout;
  auto* derecha = new QVBoxLayout;
  columnas->addLayout(izquierda, 3);
  columnas->addLayout(derecha, 2);
  raiz->addWidget(datos, 1);

  // The ids follow the order of TiposListado(), and Mostrar marks the button whose id is c.Tipo,
  // so the list and the kinds' numbers have to agree.
  RgTipoListado = GrupoListados(datos, izquierda, "RgTipoListado", " Tipo de Listado ", TiposListado(), 2);
  auto* opciones = new QHBoxLayout;
  izquierda->addLayout(opciones);
  RgVehiSele =
      GrupoListados(datos, opciones, "RgVehiSele", QStringLiteral(" Vehículos "),
                    {QStringLiteral("Vehículo Selccionado"), QStringLiteral("Todos los Vehículos")}, 1);
  RgFoto = GrupoListados(datos, opciones, "RgFoto", " Con Foto ", {"Si", "No"}, 1);
  RgImpuestos = GrupoListados(datos, opciones, "RgImpuestos", " Con Impuestos ", {"Si", "No"}, 1);

  // The dates, never disabled.
  auto* fechas = new QFormLayout;
  MeDel = EditFechaListados(datos, "MeDel");
  MeAl = EditFechaListados(datos, "MeAl");
  BtnEliminaFiltroDel = kit::BotonQuitarFiltro(datos, "BtnEliminaFiltroDel");
  BtnEliminaFiltroAl = kit::BotonQuitarFiltro(datos, "BtnEliminaFiltroAl");
  // One row for each date: box, date button and clear button. The date buttons have no member and
  // are known only by their object names.
  for (auto [edit, quitar, nombre, etiqueta] : {std::tuple{MeDel, BtnEliminaFiltroDel, "BtnDel", "Desde"},
                                                std::tuple{MeAl, BtnEliminaFiltroAl, "BtnAl", "Hasta"}}) {
    auto* boton = new common::tBotonFecha(datos);
    boton->setObjectName(QString::fromLatin1(nombre));
    boton->setToolTip(QStringLiteral("Seleccionar una fecha"));
    boton->SetEditComp(edit);
    auto* fila = kit::FilaControles({edit, boton, quitar});
    fila->addStretch();
    fechas->addRow(QString::fromLatin1(etiqueta), fila);
  }
  izquierda->addLayout(fechas);

  GbAnosUso = new QGroupBox(QStringLiteral(" Años de Uso "), datos);
  GbAnosUso->setObjectName(QStringLiteral("GbAnosUso"));
  auto* anios = new QFormLayout(GbAnosUso);
  EditEntre1 = new QLineEdit(GbAnosUso);
  EditEntre1->setObjectName(QStringLiteral("EditEntre1"));
  EditEntre2 = new QLineEdit(GbAnosUso);
  EditEntre2->setObjectName(QStringLiteral("EditEntre2"));
  for (QLineEdit* e : {EditEntre1, EditEntre2}) {
    // Takes up to three digits. With nothing after the semicolon the blank is a space, which is
    // left out of the text, so a single 7 arrives as "7".
    e->setInputMask(QStringLiteral("999;"));
    e->setFixedWidth(50);
  }
  anios->addRow(QStringLiteral("Mas o Igual a:"), EditEntre1);
  anios->addRow(QStringLiteral("Menos o Igual a:"), EditEntre2);
  derecha->addWidget(GbAnosUso);

  GbTipoIngreso = new QGroupBox(QStringLiteral(" Ingresos "), datos);
  GbTipoIngreso->setObjectName(QStringLiteral("GbTipoIngreso"));
  CbTipoIngreso = ComboListados(GbTipoIngreso, "CbTipoIngreso");
  // Each entry's code travels as its item data, which the handler reads back; the position in the
  // combo has no meaning for the rules. The fuel and supplier combos work the same way.
  kit::LlenarComboCatalogo(*CbTipoIngreso, ctx_, "Itinerarios", "ITINERARIO");
  BtnEliminaFiltroTI = kit::BotonQuitarFiltro(GbTipoIngreso, "BtnEliminaFiltroTI");
  auto* ingresos = kit::FilaControles({CbTipoIngreso, BtnEliminaFiltroTI});
  GbTipoIngreso->setLayout(ingresos);
  derecha->addWidget(GbTipoIngreso);

  GbGastos = new QGroupBox(QStringLiteral(" Gastos "), datos);
  GbGastos->setObjectName(QStringLiteral("GbGastos"));
  auto* gastos = new QFormLayout(GbGastos);
  CbTipoGastoVehi = ComboListados(GbGastos, "CbTipoGastoVehi");
  // Here the position itself goes to the rules, together with the text, so entries can't be
  // reordered or inserted freely. The two expense lists number the same word differently:
  // "Combustible" is 2 in this one and 1 in the equipment's.
  CbTipoGastoVehi->addItems({QStringLiteral("Accidentes"), QStringLiteral("Averías"),
                             QStringLiteral("Combustible"), QStringLiteral("Controles"),
                             QStringLiteral("Dotación de Herramientas"), QStringLiteral("Mantenimiento"),
                             QStringLiteral("Multas"), QStringLiteral("Neumáticos"),
                             QStringLiteral("Repuestos"), QStringLiteral("Rutas")});
  CbTipoGastoEqui = ComboListados(GbGastos, "CbTipoGastoEqui");
  CbTipoGastoEqui->addItems({QStringLiteral("Averías"), QStringLiteral("Combustible"),
                             QStringLiteral("Controles"), QStringLiteral("Mantenimiento")});
  CbTipoCombus = ComboListados(GbGastos, "CbTipoCombus");
  kit::LlenarComboCatalogo(*CbTipoCombus, ctx_, "Combustibles", "COMBUSTIBLE");
  CbProveedor = ComboListados(GbGastos, "CbProveedor");
  kit::LlenarComboCatalogo(*CbProveedor, ctx_, "Proveedores", "PROVEEDOR");
  BtnEliminaFiltroTGV = kit::BotonQuitarFiltro(GbGastos, "BtnEliminaFiltroTGV");
  BtnEliminaFiltroTGE = kit::BotonQuitarFiltro(GbGastos, "BtnEliminaFiltroTGE");
  BtnEliminaFiltroTC = kit::BotonQuitarFiltro(GbGastos, "BtnEliminaFiltroTC");
  BtnEliminaFiltroProveedor = kit::BotonQuitarFiltro(GbGastos, "BtnEliminaFiltroProveedor");
  gastos->addRow(QStringLiteral("Tipo de Gasto / Vehículo"),
                 kit::FilaControles({CbTipoGastoVehi, BtnEliminaFiltroTGV}));
  gastos->addRow(QStringLiteral("Tipo de Gasto / Equipo"),
                 kit::FilaControles({CbTipoGastoEqui, BtnEliminaFiltroTGE}));
  // Kept in a member, unlike the other captions, because Mostrar enables and disables it along
  // with the fuel combo.
  LblTipoCombus = new QLabel(QStringLiteral("Combustible"), GbGastos);
  LblTipoCombus->setObjectName(QStringLiteral("LblTipoCombus"));
  gastos->addRow(LblTipoCombus, kit::FilaControles({CbTipoCombus, BtnEliminaFiltroTC}));
  gastos->addRow(QStringLiteral("Proveedor"), kit::FilaControles({CbProveedor, BtnEliminaFiltroProveedor}));
  auto* orden = new QHBoxLayout;
  // Four items in four columns give one row, read from left to right. Mostrar marks the button
  // whose id is the numeric value of c.Orden, so these texts must follow the order of that enum.
  RgOrdenar = GrupoListados(GbGastos, orden, "RgOrdenar", " Ordenar ",
                            {QStringLiteral("Fecha"), QStringLiteral("Matrícula"), QStringLiteral("Repuesto"),
                             QStringLiteral("Proveedor")},
                            4);
  gastos->addRow(orden);
  derecha->addWidget(GbGastos);
  derecha->addStretch();

  auto* botones = new QWidget(this);
  botones->setObjectName(QStringLiteral("PnlBotones"));
  auto* fila = new QHBoxLayout(botones);
  const auto pie = app::lists::CrearBotonesDialogo(
      *this, *fila, {"BtnLimpiar", "&Limpiar", "Limpiar campos", app::lists::TLugarBoton::Derecha}, true, false);
  BtnAceptar = pie.aceptar;
  BtnAceptar->setDefault(true);
  BtnCancelar = pie.cancelar;
  BtnLimpiar = pie.otro;
  raiz->addWidget(botones);
  common::AsignarColoresFoco(*datos);

  // Events: each asks the rules, then the window shows their state.
  auto cada = [this](auto hacer) {
    // Wraps a handler that needs the signal's arguments. The early return matters when Mostrar
    // empties a box: EditEntre1->clear() fires textChanged, which would otherwise call
    // CambiarAnios and enter Mostrar again from inside itself.
    return [this, hacer](auto&&... args) {
      if (mostrando_) return;
      common::EjecutarProtegido([&] {
        hacer(args...);
        return true;
      });
      Mostrar();
    };
  };
  auto cada0 = [this](auto hacer) {
    // The same for handlers without arguments. The buttons' clicked signal carries a bool, which
    // the wrapper above would try to hand to a function that takes none.
    return [this, hacer]() {
      if (mostrando_) return;
      common::EjecutarProtegido([&] {
        hacer();
        return true;
      });
      Mostrar();
    };
  };
  // idClicked comes from a click and not from setChecked, so the marks set by Mostrar do not
  // return here as choices.
  connect(RgTipoListado, &QButtonGroup::idClicked, this, cada([this](int id) { dialogo_->ElegirTipo(id); }));
  connect(RgVehiSele, &QButtonGroup::idClicked, this,
          cada([this](int id) { dialogo_->ElegirVehiculos(id); }));
  connect(RgFoto, &QButtonGroup::idClicked, this, cada([this](int id) { dialogo_->ElegirFoto(id); }));
  connect(RgImpuestos, &QButtonGroup::idClicked, this,
          cada([this](int id) { dialogo_->ElegirImpuestos(id); }));
  connect(RgOrdenar, &QButtonGroup::idClicked, this, cada([this](int id) { dialogo_->ElegirOrden(id); }));
  // Fires at each keystroke, so the rule also sees incomplete texts and drops the criterion until
  // the date is whole again.
  connect(MeDel, &QLineEdit::textChanged, this,
          cada([this](const QString& t) { dialogo_->CambiarFecha(true, t); }));
  connect(MeAl, &QLineEdit::textChanged, this,
          cada([this](const QString& t) { dialogo_->CambiarFecha(false, t); }));
  // Emptying the box already runs CambiarFecha through textChanged, but only if the text really
  // changes. QuitarFecha then removes the criterion in either case.
  connect(BtnEliminaFiltroDel, &QPushButton::clicked, this, cada0([this] {
            MeDel->clear();
            dialogo_->QuitarFecha(true);
          }));
  connect(BtnEliminaFiltroAl, &QPushButton::clicked, this, cada0([this] {
            MeAl->clear();
            dialogo_->QuitarFecha(false);
          }));
  // Needs no wrapper: clear() fires textChanged, and the handler connected above updates the rules
  // and the window.
  kit::QuitarConSuprimir(MeDel, [this] { MeDel->clear(); });
  kit::QuitarConSuprimir(MeAl, [this] { MeAl->clear(); });
  connect(EditEntre1, &QLineEdit::textChanged, this,
          cada([this](const QString& t) { dialogo_->CambiarAnios(true, t); }));
  connect(EditEntre2, &QLineEdit::textChanged, this,
          cada([this](const QString& t) { dialogo_->CambiarAnios(false, t); }));
  // activated is sent when the user picks an entry, not when Mostrar sets the index to -1, so
  // emptying the combo does not choose anything.
  connect(CbTipoIngreso, &QComboBox::activated, this,
          cada([this](int i) { dialogo_->ElegirItinerario(CbTipoIngreso->itemData(i).toInt()); }));
  connect(BtnEliminaFiltroTI, &QPushButton::clicked, this, cada0([this] { dialogo_->QuitarItinerario(); }));
  // Wrapped, unlike the date boxes: the combo is not emptied here but by Mostrar, once the
  // criterion is back to 0.
  kit::QuitarConSuprimir(CbTipoIngreso, cada0([this] { dialogo_->QuitarItinerario(); }));
  connect(CbTipoGastoVehi, &QComboBox::activated, this,
          cada([this](int i) { dialogo_->ElegirGastoVehi(i, CbTipoGastoVehi->itemText(i)); }));
  connect(BtnEliminaFiltroTGV, &QPushButton::clicked, this, cada0([this] { dialogo_->QuitarGastoVehi(); }));
  connect(CbTipoGastoEqui, &QComboBox::activated, this,
          cada([this](int i) { dialogo_->ElegirGastoEqui(i, CbTipoGastoEqui->itemText(i)); }));
  connect(BtnEliminaFiltroTGE, &QPushButton::clicked, this, cada0([this] { dialogo_->QuitarGastoEqui(); }));
  // Passes the code from the item data as well as the visible text, as the rule takes both.
  connect(CbTipoCombus, &QComboBox::activated, this, cada([this](int i) {
            dialogo_->ElegirCombustible(CbTipoCombus->itemData(i).toInt(), CbTipoCombus->itemText(i));
          }));
  connect(BtnEliminaFiltroTC, &QPushButton::clicked, this, cada0([this] { dialogo_->QuitarCombustible(); }));
  connect(CbProveedor, &QComboBox::activated, this,
          cada([this](int i) { dialogo_->ElegirProveedor(CbProveedor->itemData(i).toInt()); }));
  connect(BtnEliminaFiltroProveedor, &QPushButton::clicked, this,
          cada0([this] { dialogo_->QuitarProveedor(); }));
  // The date boxes are emptied by hand because Mostrar leaves them alone. Each clear() may run
  // CambiarFecha and a Mostrar of its own, as mostrando_ is still false here; Limpiar comes last
  // and the wrapper then shows the final state.
  connect(BtnLimpiar, &QPushButton::clicked, this, cada0([this] {
            MeDel->clear();
            MeAl->clear();
            dialogo_->Limpiar();
          }));
  // Connected without the wrapper, as Aceptar does its own check, protected call and repaint.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(BtnCancelar, &QPushButton::clicked, this, [this] { reject(); });

  setFixedSize(905, 429);
}

TFormListadosMatri::~TFormListadosMatri() = default;

// The rules are set to their initial state first, then the window copies it. The focus goes to the
// first kind without checking it: setFocus does not change the selection.
void TFormListadosMatri::FormShow() {
  dialogo_->Mostrar(vehiculo_, indice_);
  Mostrar();
  if (QAbstractButton* primero = RgTipoListado->button(0)) primero->setFocus();
}

// Checks the rules' own flag before running. The result of the run is not used, so the dialog
// stays open whether something was printed or not. Mostrar follows because a run can use up
// criteria, and their boxes must then be emptied.
void TFormListadosMatri::Aceptar() {
  if (!dialogo_->Controles().Aceptar) return;
  common::EjecutarProtegido([this] {
    dialogo_->Aceptar();
    return true;
  });
  Mostrar();
}

// Copies the rules' state to the controls. mostrando_ has to be false again on leaving: a return
// added halfway would leave the wrapped handlers ignoring the user from then on.
void TFormListadosMatri::Mostrar() {
  mostrando_ = true;
  const TCriteriosInformes& c = dialogo_->Criterios();
  const TControlesListados& k = dialogo_->Controles();
  MarcarOpcionListados(RgTipoListado, c.Tipo);
  MarcarOpcionListados(RgVehiSele, dialogo_->VehiSele());
  MarcarOpcionListados(RgFoto, dialogo_->Foto());
  // A bool has no third state, so one of the two is always marked: true gives 0, "Si", and false
  // gives 1, "No". The photo group can instead show neither, with -1.
  MarcarOpcionListados(RgImpuestos, c.ConImpuestos ? 0 : 1);
  MarcarOpcionListados(RgOrdenar, static_cast<int>(c.Orden));
  HabilitarGrupoListados(RgFoto, k.Foto);
  HabilitarGrupoListados(RgImpuestos, k.Impuestos);
  GbAnosUso->setEnabled(k.AniosUso);
  GbTipoIngreso->setEnabled(k.TipoIngreso);
  GbGastos->setEnabled(k.Gastos);
  // The combo sits inside GbGastos, and a control in a disabled box stays disabled, so it can be
  // used only when both k.Gastos and k.TipoCombus are true.
  LblTipoCombus->setEnabled(k.TipoCombus);
  CbTipoCombus->setEnabled(k.TipoCombus);
  // The boxes follow the criteria they hold (a spent or cleared one empties).
  if (c.AniosDesde == 0) EditEntre1->clear();
  // Only the empty case is written back. A value other than 0 is left as typed, so the cursor and
  // the text are not disturbed while the user is writing.
  if (c.AniosHasta == 0) EditEntre2->clear();
  if (c.CodTipoIngreso == 0) CbTipoIngreso->setCurrentIndex(-1);
  if (c.TipoGastoVehi == TGastoVehi::Ninguno) CbTipoGastoVehi->setCurrentIndex(-1);
  if (c.TipoGastoEqui == TGastoEqui::Ninguno) CbTipoGastoEqui->setCurrentIndex(-1);
  if (c.CodTipoCombus == 0) CbTipoCombus->setCurrentIndex(-1);
  if (c.CodProveedor == 0) CbProveedor->setCurrentIndex(-1);
  // Only the clear buttons follow the dates here. The boxes may hold a half-typed text with no
  // criterion behind it, and emptying them on that ground would erase each digit as it was typed.
  BtnEliminaFiltroDel->setEnabled(k.QuitarDel);
  BtnEliminaFiltroAl->setEnabled(k.QuitarAl);
  BtnEliminaFiltroTI->setEnabled(k.QuitarIngreso);
  BtnEliminaFiltroTGV->setEnabled(k.QuitarGastoVehi);
  BtnEliminaFiltroTGE->setEnabled(k.QuitarGastoEqui);
  // Needs both flags: with a fuel still chosen but the fuel combo disabled, QuitarCombus is true
  // and TipoCombus false, and the button stays off like its combo.
  BtnEliminaFiltroTC->setEnabled(k.QuitarCombus && k.TipoCombus);
  BtnEliminaFiltroProveedor->setEnabled(k.QuitarProveedor);
  BtnAceptar->setEnabled(k.Aceptar);
  mostrando_ = false;
}

}  // namespace vehreports
