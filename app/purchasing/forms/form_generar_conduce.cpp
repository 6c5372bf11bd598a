/*
 * Chooses the kind of delivery note for a page and runs the dialog that prints one. Each filter
 * control is paired with an X button that clears it; the three combos also feed Actualizar, which
 * decides whether printing is enabled, while the dates are optional and do not. Imprimir reads the
 * record's lines, builds the report and hands it to the mostrar_ callback, then closes the dialog.
 * FormShow resets the controls, so no choice survives from one showing to the next.
 */
#include "app/purchasing/forms/form_generar_conduce.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "app/purchasing/forms/informe_conduce.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/warehouse/cabecera_informe.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace purchasing {

// pantalla is tested first and wins: 15 with pantalla_equi 52 gives ManttoV. pantalla_equi counts
// only when pantalla is none of the five listed.
std::optional<TTipoConduce> TipoConducePantalla(int pantalla, int pantalla_equi) {
  switch (pantalla) {
    case 15:
      return TTipoConduce::ManttoV;
    case 16:
      return TTipoConduce::AverV;
    case 18:
      return TTipoConduce::RuedasV;
    case 28:
      return TTipoConduce::AcciV;
    case 19:
      return TTipoConduce::DotaV;
    default:
      break;
  }
  if (pantalla_equi == 52) return TTipoConduce::ManttoEqui;
  if (pantalla_equi == 57) return TTipoConduce::AverEqui;
  return std::nullopt;
}

TFormGenerarConduce::TFormGenerarConduce(const calc::CalcContext& ctx, TTipoConduce tipo, int maestro,
                                         TMostrar mostrar, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), tipo_(tipo), maestro_(maestro), mostrar_(std::move(mostrar)) {
  setObjectName("TFormGenerarConduce");
  setWindowTitle("Generar Conduce");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos);
  const auto quitar = [datos](const char* nombre) {
    auto* b = new QToolButton(datos);
    b->setObjectName(nombre);
    b->setText("X");
    b->setToolTip("Eliminar Filtro");
    return b;
  };
  const auto fila = [&](const char* titulo, QWidget* control, QToolButton* boton) {
    auto* h = new QHBoxLayout;
    h->addWidget(control, 1);
    h->addWidget(boton);
    f->addRow(titulo, h);
  };
  // The tuples hold the addresses of the members, so the loop both creates the widgets and stores
  // them in the class.
  for (auto [combo, nombre, boton, nombre_boton, titulo] :
       {std::tuple{&entregado_, "CbEntregado", &quitar_entregado_, "BtnEliminaFiltroEN", "Entregado por:"},
        std::tuple{&empresa_, "CbEmpresa", &quitar_empresa_, "BtnEliminaFiltroE", "Enviado a:"},
        std::tuple{&recibido_, "CbRecibido", &quitar_recibido_, "BtnEliminaFiltroRE", "Recibido por:"}}) {
    *combo = new QComboBox(datos);
    (*combo)->setObjectName(nombre);
    *boton = quitar(nombre_boton);
    fila(titulo, *combo, *boton);
    // Plain copies of the pointers for the lambdas, which outlive the loop variables.
    QComboBox* c = *combo;
    QToolButton* b = *boton;
    // activated is sent for a choice by the user, not for setCurrentIndex, so the clear button
    // below and FormShow call Actualizar themselves.
    connect(c, &QComboBox::activated, this, [this, c, b] {
      b->setEnabled(app::lists::CodigoCombo(*c) > 0);
      Actualizar();
    });
    connect(b, &QToolButton::clicked, this, [this, c, b] {
      c->setCurrentIndex(0);
      b->setEnabled(false);
      Actualizar();
    });
  }
  for (auto [edit, nombre, boton, nombre_boton, titulo] :
       {std::tuple{&del_, "MeDel", &quitar_del_, "BtnEliminaFiltroDel", "Desde"},
        std::tuple{&al_, "MeAl", &quitar_al_, "BtnEliminaFiltroAl", "Hasta"}}) {
    *edit = new QLineEdit(datos);
    (*edit)->setObjectName(nombre);
    common::PrepararEditFecha(*edit, true);
    *boton = quitar(nombre_boton);
    fila(titulo, *edit, *boton);
    QLineEdit* e = *edit;
    QToolButton* b = *boton;
    // textChanged also fires when code sets the text; the X button is enabled while the text reads
    // as a valid date.
    connect(e, &QLineEdit::textChanged, this, [e, b] { b->setEnabled(common::FechaDeEdit(e).isValid()); });
    connect(b, &QToolButton::clicked, this, [e, b] {
      common::PonerFechaEnEdit(e, {});
      b->setEnabled(false);
    });
  }
  raiz->addWidget(datos);
  auto* botones = new QHBoxLayout;
  imprimir_ = new QPushButton("&Imprimir", this);
  imprimir_->setObjectName("BtnAceptar");
  imprimir_->setToolTip("Aceptar los datos y cerrar el diálogo");
  cancelar_ = new QPushButton("&Cancelar", this);
  cancelar_->setObjectName("BtnCancelar");
  cancelar_->setToolTip("Rechazar los datos y cerrar el diálogo");
  botones->addStretch(1);
  botones->addWidget(imprimir_);
  botones->addWidget(cancelar_);
  raiz->addLayout(botones);
  connect(imprimir_, &QPushButton::clicked, this, &TFormGenerarConduce::Imprimir);
  connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGenerarConduce::FormShow() {
  app::lists::LlenarComboCodigos(*entregado_, ctx_, "Conductores", "CONDUCTOR");
  app::lists::LlenarComboCodigos(*recibido_, ctx_, "Conductores", "CONDUCTOR");
  app::lists::LlenarComboCodigos(*empresa_, ctx_, "Empresas", "EMPRESA");
  for (QComboBox* c : {entregado_, empresa_, recibido_}) c->setCurrentIndex(0);
  common::PonerFechaEnEdit(del_, {});
  common::PonerFechaEnEdit(al_, {});
  for (QToolButton* b : {quitar_entregado_, quitar_empresa_, quitar_recibido_, quitar_del_, quitar_al_}) {
    b->setEnabled(false);
  }
  // The combos went back to entry 0 without sending activated, so the print button is brought into
  // line by hand.
  Actualizar();
}

void TFormGenerarConduce::Actualizar() {
  // Goes by the text shown in each combo, whereas the X buttons go by its code.
  imprimir_->setEnabled(!app::lists::TextoCombo(*entregado_).isEmpty() && !app::lists::TextoCombo(*empresa_).isEmpty() &&
                        !app::lists::TextoCombo(*recibido_).isEmpty());
}

void TFormGenerarConduce::Imprimir() {
  // Whatever happens, the dialog closes after the attempt.
  struct TCerrar {
    // Being the first local, it is destroyed last, so accept runs after the report object is gone,
    // also on the early return or an exception.
    QDialog& d;
    ~TCerrar() { d.accept(); }
  } cerrar{*this};
  // Asked without dates, because the message is for a record with no lines at all. A date range
  // that leaves no lines still goes on to the report.
  if (LineasConduce(ctx_, tipo_, maestro_, {}, {}).empty()) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Error);
    return;
  }
  TDatosConduce datos{app::lists::TextoCombo(*empresa_), app::lists::TextoCombo(*entregado_),
                      app::lists::TextoCombo(*recibido_), CabeceraConduce(ctx_, tipo_, maestro_)};
  // The header callback gets its own copy of the context and so does not depend on the dialog.
  const calc::CalcContext ctx = ctx_;
  TInformeConduce informe(LineasConduce(ctx_, tipo_, maestro_, common::FechaDeEdit(del_), common::FechaDeEdit(al_)),
                          std::move(datos), [ctx] { return warehouse::CabeceraInforme(ctx); });
  if (mostrar_) mostrar_(informe.Informe());
}

}  // namespace purchasing
