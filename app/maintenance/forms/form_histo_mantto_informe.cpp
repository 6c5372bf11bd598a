#include "app/maintenance/forms/form_histo_mantto_informe.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/catalogues/forms/vista_previa_preparada.h"
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace mantto {

namespace {

QComboBox* Combo(QWidget& padre, const char* nombre, const calc::CalcContext& ctx, const char* tabla,
                 const char* campo) {
  auto* c = new QComboBox(&padre);
  c->setObjectName(QLatin1String(nombre));
  vehicles::LlenarComboCatalogo(*c, ctx, tabla, campo);
  return c;
}

QLineEdit* EditFecha(QWidget& padre, const char* nombre) {
  auto* e = new QLineEdit(&padre);
  e->setObjectName(QLatin1String(nombre));
  e->setInputMask(QStringLiteral("99/99/9999;_"));
  return e;
}

}  // namespace

TFormFiltroListaHistoMantto::TFormFiltroListaHistoMantto(const calc::CalcContext& ctx, const QString& rutaIni,
                                                         int vehiculoHistorico, long long vehiculosPagina,
                                                         QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), reglas_(ctx, rutaIni), vehiculo_(vehiculoHistorico),
      vehiculos_(vehiculosPagina) {
  setObjectName(QStringLiteral("FormFiltroListaHistoMantto"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  setFixedSize(511, 436);
  Previsualizar = [](const TInformeMantto& informe) {
    catalogos::forms::MostrarVistaPreviaPreparada(informe.Paginas, QStringLiteral("Histórico de Mantenimientos"));
  };
  auto* raiz = new QVBoxLayout(this);
  RgVehiculos = GrupoOpciones(*this, *raiz, QStringLiteral(" Vehículos "),
                              {QStringLiteral("Vehículo Selccionado"), QStringLiteral("Todos los Vehículos")}, 2);
  QStringList ordenes;
  for (const TOrdenInformeMantto& o : OrdenesInformeMantto()) ordenes << QString::fromUtf8(o.opcion);
  RgOrden = GrupoOpciones(*this, *raiz, QStringLiteral(" Ordenado por...  "), ordenes, 3);
  RgTareas = GrupoOpciones(*this, *raiz, QStringLiteral("Tareas"),
                           {QStringLiteral("Mantenimiento"), QStringLiteral("Otras Tareas")}, 2);
  RgSecciones = GrupoOpciones(*this, *raiz, QStringLiteral("RgSecciones"),
                              {QStringLiteral("Mano de Obra      "), QStringLiteral("Materiales"), QStringLiteral("Ambos")}, 3);
  auto* datos = new QFormLayout;
  CbTareas = Combo(*this, "CbTareas", ctx, "TareasMantto", "TAREA");
  CbOtrasTareas = Combo(*this, "CbOtrasTareas", ctx, "OtrasTareasMantto", "TAREA");
  CbTaller = Combo(*this, "CbTaller", ctx, "Talleres", "TALLER");
  MeDel = EditFecha(*this, "MeDel");
  MeAl = EditFecha(*this, "MeAl");
  datos->addRow(QStringLiteral("Tareas Mantto."), CbTareas);
  datos->addRow(QStringLiteral("Otras Tareas"), CbOtrasTareas);
  datos->addRow(QStringLiteral("Taller"), CbTaller);
  datos->addRow(QStringLiteral("Desde"), MeDel);
  datos->addRow(QStringLiteral("Hasta"), MeAl);
  raiz->addLayout(datos);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  auto* limpiar = new QPushButton(QStringLiteral("&Limpiar"), this);
  limpiar->setToolTip(QStringLiteral("Limpiar campos"));
  botones->addWidget(BtnAceptar);
  botones->addWidget(cancelar);
  botones->addWidget(limpiar);
  raiz->addLayout(botones);

  TFiltroListaMantto& r = reglas_.Controles();
  connect(RgVehiculos, &QButtonGroup::idClicked, this, [this, &r](int id) {
    r.ElegirVehiculos(id);
    Mostrar();
  });
  connect(RgOrden, &QButtonGroup::idClicked, this, [&r](int id) { r.ElegirOrden(id); });
  connect(RgTareas, &QButtonGroup::idClicked, this, [this, &r](int id) {
    r.ElegirTipoTarea(id);
    Mostrar();
  });
  connect(RgSecciones, &QButtonGroup::idClicked, this, [&r](int id) { r.ElegirSecciones(id); });
  connect(CbTareas, &QComboBox::activated, this, [this, &r] { r.ElegirTarea(CbTareas->currentData().toInt()); });
  connect(CbOtrasTareas, &QComboBox::activated, this,
          [this, &r] { r.ElegirOtraTarea(CbOtrasTareas->currentData().toInt()); });
  connect(CbTaller, &QComboBox::activated, this, [this, &r] { r.ElegirTaller(CbTaller->currentData().toInt()); });
  auto fecha = [this](QLineEdit* edit, auto cambiar) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, cambiar] {
      if (mostrando_) return;
      common::EjecutarProtegido([&] {
        cambiar(edit->displayText());
        return true;
      });
    });
  };
  fecha(MeDel, [&r](const QString& t) { r.CambiarDesde(t); });
  fecha(MeAl, [&r](const QString& t) { r.CambiarHasta(t); });
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormFiltroListaHistoMantto::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, [this, &r] {
    r.Cancelar();
    reject();
  });
  connect(limpiar, &QPushButton::clicked, this, [this, &r] {
    r.Limpiar();
    Mostrar();
  });
}

void TFormFiltroListaHistoMantto::FormShow() {
  reglas_.Controles().Mostrar();
  Mostrar();
}

void TFormFiltroListaHistoMantto::Mostrar() {
  mostrando_ = true;
  TFiltroListaMantto& r = reglas_.Controles();
  const TCriteriosListaMantto& c = r.Criterios();
  for (QButtonGroup* g : {RgVehiculos, RgOrden, RgTareas, RgSecciones}) {
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
  }
  if (r.OpcionVehiculos() >= 0) RgVehiculos->button(r.OpcionVehiculos())->setChecked(true);
  if (r.OpcionOrden() >= 0) RgOrden->button(r.OpcionOrden())->setChecked(true);
  if (r.TipoTarea() != TTipoTareaInforme::Ninguna) RgTareas->button(static_cast<int>(r.TipoTarea()))->setChecked(true);
  RgSecciones->button(r.OpcionSecciones())->setChecked(true);
  vehicles::ElegirEnCombo(*CbTareas, c.Tarea);
  vehicles::ElegirEnCombo(*CbOtrasTareas, c.OtraTarea);
  vehicles::ElegirEnCombo(*CbTaller, c.Taller);
  CbTareas->setEnabled(r.TareaHabilitada());
  CbOtrasTareas->setEnabled(r.OtraTareaHabilitada());
  common::PonerFechaEnEdit(MeDel, c.Desde);
  common::PonerFechaEnEdit(MeAl, c.Hasta);
  BtnAceptar->setEnabled(r.AceptarHabilitado());
  mostrando_ = false;
}

void TFormFiltroListaHistoMantto::Aceptar() {
  const common::TModoProgreso modo(common::ModoProgreso::Informe);
  common::EjecutarProtegido([this] {
    if (reglas_.Aceptar(vehiculo_, vehiculos_) != TFiltroListaMantto::TResultado::Informe) return true;
    const TInformeMantto informe =
        InformeMantto(ctx_, OpcionesInformeHistoMantto(ctx_, reglas_.Controles().Criterios()), reglas_.Indice());
    pies_ = informe.Pies;
    if (Previsualizar) Previsualizar(informe);
    return true;
  });
}

}  // namespace mantto
