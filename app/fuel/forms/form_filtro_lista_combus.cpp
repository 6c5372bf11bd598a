#include "app/fuel/forms/form_filtro_lista_combus.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fuel/forms/informe_lista_combus_rep.h"
#include "app/kit/forms/barra.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/vista_previa.h"

namespace fuel {

TFormFiltroListaCombus::TFormFiltroListaCombus(const calc::CalcContext& ctx, int vehiculo,
                                               app::shell::TFiltroVehiculos vehiculos, bool historico,
                                               QWidget* owner)
    : tFormBase(owner), ctx_(ctx), vehiculo_(vehiculo), vehiculos_(std::move(vehiculos)), historico_(historico) {
  setObjectName("TFormFiltroListaCombus");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* campos = new QFormLayout(datos);
  raiz->addWidget(datos);
  const auto boton = [&](const char* nombre) {
    auto* b = app::lists::BotonEliminar(datos, QString());
    b->setObjectName(nombre);
    b->setToolTip("Eliminar Filtro");
    b->setEnabled(false);
    return b;
  };
  const auto fecha = [&](const char* nombre, const char* etiqueta, const char* quitar,
                         QDate TFiltroCombusVehi::*valor) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    common::PrepararEditFecha(e, true);
    QPushButton* b = boton(quitar);
    campos->addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(datos, e, b));
    connect(e, &QLineEdit::textChanged, this, [this, e, b, valor] {
      criterios_.filtro.*valor = common::FechaDeEdit(e);
      b->setEnabled((criterios_.filtro.*valor).isValid());
    });
    connect(b, &QPushButton::clicked, e, &QLineEdit::clear);
    return e;
  };
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* tabla, const char* campo,
                         const char* quitar, int TFiltroCombusVehi::*valor) {
    auto* c = new QComboBox(datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx_, tabla, campo);
    QPushButton* b = boton(quitar);
    campos->addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(datos, c, b));
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, b, valor] {
      criterios_.filtro.*valor = c->currentData().toInt();
      b->setEnabled(criterios_.filtro.*valor > 0);
    });
    connect(b, &QPushButton::clicked, this, [c] { app::lists::ElegirEnCombo(*c, 0); });
    return c;
  };
  del_ = fecha("MeDel", "Desde:", "BtnEliminaFiltroDel", &TFiltroCombusVehi::Desde);
  al_ = fecha("MeAl", "Hasta:", "BtnEliminaFiltroAl", &TFiltroCombusVehi::Hasta);
  combo("CbDeposito", "Depósito:", "DepoCombus", "DEPOSITO", "BtnEliminaFiltroD", &TFiltroCombusVehi::Deposito);
  combo("CbSurtidor", "Surtidor:", "OtrosDepCombus", "DEPOSITO", "BtnEliminaFiltroS", &TFiltroCombusVehi::Surtidor);
  combo("CbFormaPago", "Forma Pago:", "FormaPagoCombus", "FORMA_PAGO", "BtnEliminaFiltroFP",
        &TFiltroCombusVehi::FormaPago);
  combo("CbCombustible", "Combustible:", "Combustibles", "COMBUSTIBLE", "BtnEliminaFiltroC",
        &TFiltroCombusVehi::Combustible);
  combo("CbRepostadoPor", "Repostado Por:", "Conductores", "CONDUCTOR", "BtnEliminaFiltroRP",
        &TFiltroCombusVehi::RepostadoPor);

  auto* fila = new QHBoxLayout;
  raiz->addLayout(fila);
  grupos_[0] = kit::GrupoRadios(fila, "RgVehiSele", "Vehículo Selccionado", "Todos los Vehículos", vehi_sele_);
  connect(grupos_[0], &QButtonGroup::idClicked, this, [this](int id) {
    criterios_.VehiSele = id;
    Actualizar();
  });
  grupos_[1] = kit::GrupoRadios(fila, "RgConSinEqui", "Con Equipos", "Sin Equipos", con_equi_);
  con_equi_[1]->setChecked(true);
  connect(grupos_[1], &QButtonGroup::idClicked, this, [this](int id) { criterios_.ConEquipos = id == 0; });
  if (historico_) {
    // The history keeps no equipment fuel.
    for (QRadioButton* r : con_equi_) r->setEnabled(false);
  }
  auto* caja = new QGroupBox("Tipo de Listado", this);
  caja->setObjectName("RgTipoListado");
  auto* rejilla = new QGridLayout(caja);
  grupos_[2] = new QButtonGroup(this);
  const char* tipos[] = {"Combustible", "Depósitos Propios", "Surtidores", "Repostado Por...", "Formas de Pago"};
  for (int i = 0; i < 5; ++i) {
    listado_[i] = new QRadioButton(QString::fromUtf8(tipos[i]), caja);
    grupos_[2]->addButton(listado_[i], i);
    rejilla->addWidget(listado_[i], i % 3, i / 3);
  }
  connect(grupos_[2], &QButtonGroup::idClicked, this,
          [this](int id) { criterios_.listado = static_cast<TListadoCombus>(id); });
  raiz->addWidget(caja);

  auto* pie = new QHBoxLayout;
  auto* limpiar = new QPushButton("&Limpiar", this);
  limpiar->setObjectName("BtnLimpiar");
  limpiar->setToolTip("Limpiar parametros");
  connect(limpiar, &QPushButton::clicked, this, [this] { Limpiar(); });
  pie->addWidget(limpiar);
  pie->addStretch(1);
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  raiz->addLayout(pie);
  Actualizar();
}

QComboBox* TFormFiltroListaCombus::Combo(const char* nombre) const { return findChild<QComboBox*>(nombre); }

void TFormFiltroListaCombus::Actualizar() { aceptar_->setEnabled(criterios_.VehiSele >= 0); }

void TFormFiltroListaCombus::Limpiar() {
  for (QComboBox* c : findChildren<QComboBox*>()) app::lists::ElegirEnCombo(*c, 0);
  del_->clear();
  al_->clear();
  for (QButtonGroup* g : grupos_) {
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
  }
  con_equi_[1]->setChecked(true);
  criterios_ = {};
  Actualizar();
}

void TFormFiltroListaCombus::Aceptar() {
  if (criterios_.VehiSele < 0) return;
  const auto mostrar = MostrarInforme ? MostrarInforme
                                      : std::function<void(platform::report::Report&)>(
                                            [](platform::report::Report& r) { common::MostrarVistaPrevia(r); });
  common::EjecutarProtegido([&] { return ImprimirListaCombus(ctx_, criterios_, vehiculo_, vehiculos_, mostrar, historico_); });
}

}  // namespace fuel
