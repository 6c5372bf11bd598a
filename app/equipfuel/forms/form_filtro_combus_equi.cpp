/*
 * Builds one criteria dialog in seven variants, chosen by uso_. The constructor takes the object
 * name from the use, then adds what that use needs: the machines' choice, the history choice, the
 * report kinds. The criteria controls are created over dialogo_, whose copy leaves through
 * Criterios() for a plain filter or through Ejecutar for the other uses. A caller of those uses
 * therefore has to set Ejecutar before showing the dialog, since Aceptar() skips it when it is
 * empty.
 */
#include "app/equipfuel/forms/form_filtro_combus_equi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fuel/forms/criterios_combus_vehi.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/forms/controles_ventana.h"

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
  // For a plain filter eleccion and both radios_ stay null. The tail of the constructor tests
  // eleccion, and Aceptar() leaves early for Filtro, so neither touches radios that were not
  // created.
  if (uso_ != TUsoCriteriosEqui::Filtro) {
    auto* fila = new QHBoxLayout;
    eleccion = kit::GrupoRadios(fila, "RgEquiSele", "Equipo Selccionado", "Todos los Equipos", radios_);
    if (uso_ == TUsoCriteriosEqui::Excel) {
      kit::GrupoRadios(fila, "RgConHisto", "Con Histórico", "Sin Histórico", historia_);
      // Without a click the export leaves the history out: ConHistorico() reads historia_[0], so
      // it answers false until the user changes the choice.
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
  using fuel::TCriterioCombus;
  const fuel::TControlesFiltroCombus filas =
      fuel::CrearFiltroCombus(ctx, *datos, *form, dialogo_,
                              {{TCriterioCombus::Combustible, "Combustible"},
                               {TCriterioCombus::Deposito, "Depósito"},
                               {TCriterioCombus::Surtidor, "Surtidor"},
                               {TCriterioCombus::FormaPago, "Forma pago"},
                               {TCriterioCombus::RepostadoPor, "Repos. Por"},
                               {TCriterioCombus::Desde, "Desde"},
                               {TCriterioCombus::Hasta, "Hasta"}});
  del_ = filas.del;
  al_ = filas.al;
  deposito_ = filas.Combo(TCriterioCombus::Deposito);
  quitar_deposito_ = filas.Quitar(TCriterioCombus::Deposito);
  raiz->addWidget(datos);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  aceptar_ = app::lists::BotonesAceptarCancelar(*this, *pie, [this] { Aceptar(); });
  aceptar_->setToolTip(QString::fromUtf8("Aceptar los datos y cerrar el diálogo"));
  raiz->addLayout(pie);
  if (eleccion != nullptr) {
    // idClicked comes only from a user's click, not from setChecked(), so a choice made in code
    // does not enable the button.
    aceptar_->setEnabled(false);
    // The history's report also needs a kind.
    const auto elegido = [this] {
      aceptar_->setEnabled((radios_[0]->isChecked() || radios_[1]->isChecked()) &&
                           (uso_ != TUsoCriteriosEqui::InformeHisto || TipoListado() >= 0));
    };
    connect(eleccion, &QButtonGroup::idClicked, this, elegido);
    if (uso_ == TUsoCriteriosEqui::InformeHisto) connect(tipos_, &QButtonGroup::idClicked, this, elegido);
  }
}

// checkedId() also gives -1 while no button is marked, so a caller cannot tell a dialog without
// kinds from one where none is chosen yet.
int TFormFiltroCombusEqui::TipoListado() const { return tipos_ != nullptr ? tipos_->checkedId() : -1; }

bool TFormFiltroCombusEqui::ConHistorico() const { return historia_[0] != nullptr && historia_[0]->isChecked(); }

// A filter just closes as accepted and its caller reads Criterios(). The other uses pass true for
// the selected machine, false for all of them, together with the criteria. Only the two exports
// close afterwards; move, return and reports stay open, so Ejecutar may run several times per
// dialog.
void TFormFiltroCombusEqui::Aceptar() {
  if (uso_ == TUsoCriteriosEqui::Filtro) {
    accept();
    return;
  }
  // The same conditions that enable the button are tested again because Aceptar() is public and
  // can be called without it.
  if (!radios_[0]->isChecked() && !radios_[1]->isChecked()) return;
  if (uso_ == TUsoCriteriosEqui::InformeHisto && TipoListado() < 0) return;
  if (Ejecutar) Ejecutar(radios_[0]->isChecked(), dialogo_.Copia());
  if (uso_ == TUsoCriteriosEqui::Excel || uso_ == TUsoCriteriosEqui::ExcelHisto) accept();
}

}  // namespace equipfuel
