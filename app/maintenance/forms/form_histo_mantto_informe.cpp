/*
 * Dialog that collects the criteria of the maintenance history report and turns them into a
 * preview. The rules object reglas_ holds the criteria, and the widgets only mirror them. A click,
 * a choice or typed text goes to its Controles(), and Mostrar then repaints the controls from the
 * result. The date edits are written apart, by MostrarFechas, so that repainting does not disturb
 * typing. While either method writes, mostrando_ is true and the date and option handlers ignore
 * the signals. Aceptar runs the rules, builds the report from the accepted criteria and hands it
 * to Previsualizar without closing the dialog.
 */
#include "app/maintenance/forms/form_histo_mantto_informe.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/vista_previa_preparada.h"
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"
#include "app/maintenance/forms/form_filtro_informe_mantto.h"
#include "common/colores_foco.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace mantto {

TFormFiltroListaHistoMantto::TFormFiltroListaHistoMantto(const calc::CalcContext& ctx, const QString& rutaIni,
                                                         int vehiculoHistorico, long long vehiculosPagina,
                                                         QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), reglas_(ctx, rutaIni), vehiculo_(vehiculoHistorico),
      vehiculos_(vehiculosPagina) {
  setObjectName(QStringLiteral("FormFiltroListaHistoMantto"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  setFixedSize(511, 436);
  // Default preview. It is a replaceable public member, so Aceptar tests that it is set before
  // calling it.
  Previsualizar = [](const TInformeMantto& informe) {
    common::MostrarVistaPreviaPreparada(informe.Paginas, QStringLiteral("Histórico de Mantenimientos"));
  };
  auto* raiz = new QVBoxLayout(this);
  RgVehiculos = GrupoOpciones(*this, *raiz, QStringLiteral(" Vehículos "),
                              {QStringLiteral("Vehículo Selccionado"), QStringLiteral("Todos los Vehículos")}, 2);
  QStringList ordenes;
  // The radio texts follow the sequence of OrdenesInformeMantto, so an entry added there also
  // appears here.
  for (const TOrdenInformeMantto& o : OrdenesInformeMantto()) ordenes << QString::fromUtf8(o.opcion);
  RgOrden = GrupoOpciones(*this, *raiz, QStringLiteral(" Ordenado por...  "), ordenes, 3);
  RgTareas = GrupoOpciones(*this, *raiz, QStringLiteral("Tareas"),
                           {QStringLiteral("Mantenimiento"), QStringLiteral("Otras Tareas")}, 2);
  RgSecciones = GrupoOpciones(*this, *raiz, QStringLiteral("RgSecciones"),
                              {QStringLiteral("Mano de Obra      "), QStringLiteral("Materiales"), QStringLiteral("Ambos")}, 3);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlDatos"));
  auto* datos = new QGridLayout(panel);
  auto combo = [&](int fila, const QString& etiqueta, QComboBox*& c, QPushButton*& quitar, const char* tabla,
                   const char* nombre, const char* boton) {
    c = new QComboBox(panel);
    c->setObjectName(QLatin1String(nombre));
    c->setMaxVisibleItems(30);
    // The column shown depends on the table: TALLER for Talleres, TAREA for the two task tables.
    // Comparing through QLatin1String compares the characters; a bare == between two const char*
    // would compare addresses.
    app::lists::LlenarComboCatalogo(*c, ctx, tabla, tabla == QLatin1String("Talleres") ? "TALLER" : "TAREA");
    c->installEventFilter(this);
    quitar = BotonQuitarFiltro(panel, boton);
    datos->addWidget(new QLabel(etiqueta, panel), fila, 0);
    datos->addWidget(c, fila, 1);
    datos->addWidget(quitar, fila, 2);
  };
  combo(0, QStringLiteral("Tareas Mantto."), CbTareas, BtnQuitarTarea, "TareasMantto", "CbTareas", "BtnQuitarTarea");
  combo(1, QStringLiteral("Otras Tareas"), CbOtrasTareas, BtnQuitarOtraTarea, "OtrasTareasMantto", "CbOtrasTareas",
        "BtnQuitarOtraTarea");
  combo(2, QStringLiteral("Taller"), CbTaller, BtnQuitarTaller, "Talleres", "CbTaller", "BtnQuitarTaller");
  MeDel = FilaFecha(panel, datos, 3, QStringLiteral("Desde"), "MeDel", "BtnDel", BtnQuitarDesde);
  MeAl = FilaFecha(panel, datos, 4, QStringLiteral("Hasta"), "MeAl", "BtnAl", BtnQuitarHasta);
  // The Delete key of the date edits reaches this dialog too.
  MeDel->installEventFilter(this);
  MeAl->installEventFilter(this);
  raiz->addWidget(panel);
  const app::lists::TBotonesPie pie = app::lists::CrearBotonesDialogo(
      *this, *raiz, {"BtnLimpiar", "&Limpiar", "Limpiar campos", app::lists::TLugarBoton::Derecha}, true, false);
  BtnAceptar = pie.aceptar;
  QPushButton* cancelar = pie.cancelar;
  QPushButton* limpiar = pie.otro;
  common::AsignarColoresFoco(*panel);

  // The handlers below keep this reference after the constructor returns. It points into reglas_,
  // a member, so it stays valid as long as the dialog exists.
  TFiltroListaMantto& r = reglas_.Controles();
  // Passes the clicked button's id to the given rule method, then repaints everything, because one
  // choice can change which other controls are enabled.
  auto elegir = [this, &r](QButtonGroup* g, void (TFiltroListaMantto::*accion)(int)) {
    connect(g, &QButtonGroup::idClicked, this, [this, &r, accion](int id) {
      if (mostrando_) return;
      (r.*accion)(id);
      Mostrar();
    });
  };
  elegir(RgVehiculos, &TFiltroListaMantto::ElegirVehiculos);
  elegir(RgOrden, &TFiltroListaMantto::ElegirOrden);
  elegir(RgTareas, &TFiltroListaMantto::ElegirTipoTarea);
  elegir(RgSecciones, &TFiltroListaMantto::ElegirSecciones);
  // activated is emitted only when the user picks an entry, not when Mostrar selects one from
  // code, so no mostrando_ test is needed here.
  auto codigo = [this, &r](QComboBox* c, void (TFiltroListaMantto::*accion)(int)) {
    connect(c, &QComboBox::activated, this, [this, &r, c, accion] {
      (r.*accion)(c->currentData().toInt());
      Mostrar();
    });
  };
  codigo(CbTareas, &TFiltroListaMantto::ElegirTarea);
  codigo(CbOtrasTareas, &TFiltroListaMantto::ElegirOtraTarea);
  codigo(CbTaller, &TFiltroListaMantto::ElegirTaller);
  // Clearing goes through the rules first. MostrarFechas is needed as well as Mostrar because the
  // latter never touches the date edits, and a cleared date would otherwise stay on screen.
  auto quitar = [this, &r](QPushButton* b, void (TFiltroListaMantto::*accion)()) {
    connect(b, &QPushButton::clicked, this, [this, &r, accion] {
      (r.*accion)();
      MostrarFechas();
      Mostrar();
    });
  };
  quitar(BtnQuitarTarea, &TFiltroListaMantto::QuitarTarea);
  quitar(BtnQuitarOtraTarea, &TFiltroListaMantto::QuitarOtraTarea);
  quitar(BtnQuitarTaller, &TFiltroListaMantto::QuitarTaller);
  quitar(BtnQuitarDesde, &TFiltroListaMantto::QuitarDesde);
  quitar(BtnQuitarHasta, &TFiltroListaMantto::QuitarHasta);
  // textChanged also fires when the text is set from code, so without the mostrando_ test
  // MostrarFechas would feed its own writes back into the rules. Mostrar refreshes the buttons
  // after each keystroke but leaves the edit's text alone, so a half-typed date survives.
  auto fecha = [this](QLineEdit* edit, void (TFiltroListaMantto::*cambiar)(const QString&)) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, cambiar] {
      if (mostrando_) return;
      common::EjecutarProtegido([&] {
        (reglas_.Controles().*cambiar)(edit->text());
        return true;
      });
      Mostrar();
    });
  };
  fecha(MeDel, &TFiltroListaMantto::CambiarDesde);
  fecha(MeAl, &TFiltroListaMantto::CambiarHasta);
  // A click on the sort group beside its items: no order chosen (by date).
  RgOrden->parent()->installEventFilter(this);
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormFiltroListaHistoMantto::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, [this, &r] {
    r.Cancelar();
    reject();
  });
  connect(limpiar, &QPushButton::clicked, this, [this, &r] {
    r.Limpiar();
    MostrarFechas();
    Mostrar();
  });
}

// The rules are prepared first, since both painting methods read their criteria.
void TFormFiltroListaHistoMantto::FormShow() {
  reglas_.Controles().Mostrar();
  MostrarFechas();
  Mostrar();
}

void TFormFiltroListaHistoMantto::MostrarFechas() {
  mostrando_ = true;
  common::PonerFechaEnEdit(MeDel, reglas_.Controles().Criterios().Desde);
  common::PonerFechaEnEdit(MeAl, reglas_.Controles().Criterios().Hasta);
  mostrando_ = false;
}

void TFormFiltroListaHistoMantto::Mostrar() {
  mostrando_ = true;
  TFiltroListaMantto& r = reglas_.Controles();
  const TCriteriosListaMantto& c = r.Criterios();
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
  // buttons are cleared and then restored. Without it, a group whose criterion is now unset would
  // keep showing the old choice.
  for (QButtonGroup* g : {RgVehiculos, RgOrden, RgTareas, RgSecciones}) {
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
  }
  // A negative option means nothing is chosen and leaves the group blank: after ElegirOrden(-1),
  // an OpcionOrden() of -1 checks no order button.
  if (r.OpcionVehiculos() >= 0) RgVehiculos->button(r.OpcionVehiculos())->setChecked(true);
  if (r.OpcionOrden() >= 0) RgOrden->button(r.OpcionOrden())->setChecked(true);
  if (r.TipoTarea() != TTipoTareaInforme::Ninguna) RgTareas->button(static_cast<int>(r.TipoTarea()))->setChecked(true);
  // Unlike the groups above, the sections have no unset state here: OpcionSecciones() must be the
  // id of an existing button, because button() returns null for an unknown id.
  RgSecciones->button(r.OpcionSecciones())->setChecked(true);
  app::lists::ElegirEnCombo(*CbTareas, c.Tarea);
  app::lists::ElegirEnCombo(*CbOtrasTareas, c.OtraTarea);
  app::lists::ElegirEnCombo(*CbTaller, c.Taller);
  CbTareas->setEnabled(r.TareaHabilitada());
  CbOtrasTareas->setEnabled(r.OtraTareaHabilitada());
  // The clear button needs both conditions: its task combo must be usable and there must be
  // something to clear.
  BtnQuitarTarea->setEnabled(r.TareaHabilitada() && r.QuitarTareaHabilitado());
  BtnQuitarOtraTarea->setEnabled(r.OtraTareaHabilitada() && r.QuitarOtraTareaHabilitado());
  BtnQuitarTaller->setEnabled(r.QuitarTallerHabilitado());
  BtnQuitarDesde->setEnabled(r.QuitarDesdeHabilitado());
  BtnQuitarHasta->setEnabled(r.QuitarHastaHabilitado());
  BtnAceptar->setEnabled(r.AceptarHabilitado());
  mostrando_ = false;
}

// Receives the events of the combos, the date edits and the sort group's parent widget, on which
// the constructor installed the filter.
bool TFormFiltroListaHistoMantto::eventFilter(QObject* objeto, QEvent* evento) {
  TFiltroListaMantto& r = reglas_.Controles();
  // Returning false lets the group process the release as usual after the order has been dropped.
  if (objeto == RgOrden->parent() && evento->type() == QEvent::MouseButtonRelease) {
    r.ElegirOrden(-1);
    Mostrar();
    return false;
  }
  // Delete clears the whole criterion. Returning true consumes the key, so a date edit does not
  // also erase a single character. A Delete in another watched object goes to the base class.
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    if (objeto == CbTareas) r.QuitarTarea();
    else if (objeto == CbOtrasTareas) r.QuitarOtraTarea();
    else if (objeto == CbTaller) r.QuitarTaller();
    else if (objeto == MeDel) r.QuitarDesde();
    else if (objeto == MeAl) r.QuitarHasta();
    else return common::tFormBase::eventFilter(objeto, evento);
    // Only a cleared date needs its edit rewritten. For the combos, rewriting the dates could
    // replace text the user is still typing.
    if (objeto == MeDel || objeto == MeAl) MostrarFechas();
    Mostrar();
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

// Runs inside EjecutarProtegido, as the date handler does, and ends early unless the rules answer
// Informe. In that case pies_ keeps the footers of the previous report.
void TFormFiltroListaHistoMantto::Aceptar() {
  common::EjecutarProtegido([this] {
    reglas_.Controles().Progreso = &progreso_;
    if (reglas_.Aceptar(vehiculo_, vehiculos_) != TFiltroListaMantto::TResultado::Informe) return true;
    // Must follow reglas_.Aceptar: the report is built from the criteria and the index as that
    // call leaves them.
    const TInformeMantto informe =
        InformeMantto(ctx_, OpcionesInformeHistoMantto(ctx_, reglas_.Controles().Criterios()), reglas_.Indice());
    pies_ = informe.Pies;
    if (Previsualizar) Previsualizar(informe);
    return true;
  });
}

}  // namespace mantto
