#include "app/equipfuel/forms/form_filtro_combus_equi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace equipfuel {

using app::lists::TCriteriosCombus;

TFormFiltroCombusEqui::TFormFiltroCombusEqui(const calc::CalcContext& ctx, const TCriteriosCombus& pagina,
                                             QWidget* owner, TUsoCriteriosEqui uso)
    : common::tFormBase(owner), uso_(uso), dialogo_(pagina) {
  setObjectName(uso == TUsoCriteriosEqui::Filtro      ? "TFormFiltroCombusEqui"
                : uso == TUsoCriteriosEqui::PasaHisto ? "TFormPasaHistoCombusEqui"
                : uso == TUsoCriteriosEqui::Retorna   ? "TFormRetornaHistoCombusEqui"
                : uso == TUsoCriteriosEqui::Informe   ? "TFormFiltroListaCombusEqui"
                : uso == TUsoCriteriosEqui::InformeHisto ? "TFormListaHistoCombusEqui"
                : uso == TUsoCriteriosEqui::Excel     ? "TFormFiltroExcelCombusEqui"
                                                      : "TFormFiltroExcelHistoCombusEqui");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  QButtonGroup* eleccion = nullptr;
  if (uso_ != TUsoCriteriosEqui::Filtro) {
    auto* fila = new QHBoxLayout;
    eleccion = kit::GrupoRadios(fila, "RgEquiSele", "Equipo Selccionado", "Todos los Equipos", radios_);
    if (uso_ == TUsoCriteriosEqui::Excel) {
      kit::GrupoRadios(fila, "RgConHisto", "Con Histórico", "Sin Histórico", historia_);
      historia_[1]->setChecked(true);
    }
    raiz->addLayout(fila);
  }
  if (uso_ == TUsoCriteriosEqui::Informe || uso_ == TUsoCriteriosEqui::InformeHisto)
    tipos_ = kit::GrupoOpciones(*this, *raiz, QStringLiteral("RgTipoListado"),
                                {QStringLiteral("Combustible"), QString::fromUtf8("Depósitos Propios"),
                                 QStringLiteral("Surtidores"), QStringLiteral("Repostado Por..."),
                                 QStringLiteral("Formas de Pago")},
                                2);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* form = new QFormLayout(datos);
  const auto boton = [&](const char* nombre) {
    auto* b = app::lists::BotonEliminar(datos, QString());
    b->setObjectName(nombre);
    b->setToolTip("Eliminar Filtro");
    return b;
  };
  // Each list writes its own criterion; a saved code no longer in its
  // catalogue (an empty list) stays until it is cleared.
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* tabla, const char* campo,
                         int TCriteriosCombus::*valor, const char* nombre_quitar) {
    auto* c = new QComboBox(datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx, tabla, campo);
    app::lists::ElegirEnCombo(*c, dialogo_.Copia().*valor);
    QPushButton* quitar = boton(nombre_quitar);
    quitar->setEnabled(dialogo_.Copia().*valor > 0);
    form->addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(datos, c, quitar));
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, valor, quitar] {
      dialogo_.Copia().*valor = c->currentData().toInt();
      quitar->setEnabled(dialogo_.Copia().*valor > 0);
    });
    connect(quitar, &QPushButton::clicked, this, [this, c, valor, quitar] {
      app::lists::ElegirEnCombo(*c, 0);
      dialogo_.Copia().*valor = 0;
      quitar->setEnabled(false);
    });
    return std::pair{c, quitar};
  };
  const auto fecha = [&](const char* nombre, const char* etiqueta, const char* calendario,
                         const char* nombre_quitar, QPushButton*& quitar) {
    auto* e = new QLineEdit(datos);
    e->setObjectName(nombre);
    common::PrepararEditFecha(e, true);
    auto* fila = new QWidget(datos);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(e, 1);
    auto* b = new common::tBotonFecha(fila);
    b->setObjectName(calendario);
    b->SetEditComp(e);
    capa->addWidget(b);
    quitar = boton(nombre_quitar);
    capa->addWidget(quitar);
    form->addRow(QString::fromUtf8(etiqueta), fila);
    connect(e, &QLineEdit::textChanged, this, [this] { Leer(); });
    connect(quitar, &QPushButton::clicked, this, [e] { e->clear(); });
    return e;
  };
  const TCriteriosCombus f = dialogo_.Copia();
  combo("CbCombustible", "Combustible", "Combustibles", "COMBUSTIBLE", &TCriteriosCombus::Combustible,
        "BtnEliminaFiltroC");
  std::tie(deposito_, quitar_deposito_) =
      combo("CbDeposito", "Depósito", "DepoCombus", "DEPOSITO", &TCriteriosCombus::Deposito, "BtnEliminaFiltroD");
  combo("CbSurtidor", "Surtidor", "OtrosDepCombus", "DEPOSITO", &TCriteriosCombus::Surtidor, "BtnEliminaFiltroS");
  combo("CbFormaPago", "Forma pago", "FormaPagoCombus", "FORMA_PAGO", &TCriteriosCombus::FormaPago,
        "BtnEliminaFiltroFP");
  combo("CbReposPor", "Repos. Por", "Conductores", "CONDUCTOR", &TCriteriosCombus::RepostadoPor,
        "BtnEliminaFiltroRP");
  del_ = fecha("MeDel", "Desde", "BtnDel", "BtnEliminaFiltroDel", quitar_del_);
  al_ = fecha("MeAl", "Hasta", "BtnAl", "BtnEliminaFiltroAl", quitar_al_);
  common::PonerFechaEnEdit(del_, f.Desde);
  common::PonerFechaEnEdit(al_, f.Hasta);
  raiz->addWidget(datos);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  aceptar_->setToolTip(QString::fromUtf8("Aceptar los datos y cerrar el diálogo"));
  raiz->addLayout(pie);
  if (eleccion != nullptr) {
    aceptar_->setEnabled(false);
    // The history's report also needs a kind.
    const auto elegido = [this] {
      aceptar_->setEnabled((radios_[0]->isChecked() || radios_[1]->isChecked()) &&
                           (uso_ != TUsoCriteriosEqui::InformeHisto || TipoListado() >= 0));
    };
    connect(eleccion, &QButtonGroup::idClicked, this, elegido);
    if (uso_ == TUsoCriteriosEqui::InformeHisto) connect(tipos_, &QButtonGroup::idClicked, this, elegido);
  }
  Leer();
}

int TFormFiltroCombusEqui::TipoListado() const { return tipos_ != nullptr ? tipos_->checkedId() : -1; }

bool TFormFiltroCombusEqui::ConHistorico() const { return historia_[0] != nullptr && historia_[0]->isChecked(); }

void TFormFiltroCombusEqui::Aceptar() {
  if (uso_ == TUsoCriteriosEqui::Filtro) {
    accept();
    return;
  }
  if (!radios_[0]->isChecked() && !radios_[1]->isChecked()) return;
  if (uso_ == TUsoCriteriosEqui::InformeHisto && TipoListado() < 0) return;
  if (Ejecutar) Ejecutar(radios_[0]->isChecked(), dialogo_.Copia());
  if (uso_ == TUsoCriteriosEqui::Excel || uso_ == TUsoCriteriosEqui::ExcelHisto) accept();
}

void TFormFiltroCombusEqui::Leer() {
  if (al_ == nullptr) return;
  dialogo_.FechaDesde(del_->text());
  dialogo_.FechaHasta(al_->text());
  quitar_del_->setEnabled(dialogo_.Copia().Desde.isValid());
  quitar_al_->setEnabled(dialogo_.Copia().Hasta.isValid());
}

}  // namespace equipfuel
