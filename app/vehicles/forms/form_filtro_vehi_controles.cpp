/*
 * Describes the eight criteria rows and hands them to the kit's row builder, which makes the
 * widgets on the panel. The public methods turn a criterion into a row number and forward to it.
 */
#include "app/vehicles/forms/form_filtro_vehi_controles.h"

#include <QGridLayout>

namespace vehicles::forms {

namespace {

std::vector<kit::TFilaCriterio> FilasCriteriosVehi() {
  std::vector<kit::TFilaCriterio> filas = {
      {QStringLiteral("Empresa"), "CbEmpresa", nullptr},
      {QStringLiteral("Tipo Vehículo"), "CbTipoVehi", nullptr},
      {QStringLiteral("Marca"), "CbMarca", nullptr},
      {QStringLiteral("Modelo"), "CbModelo", nullptr},
      {QStringLiteral("Localización"), "CbLocalizacion", nullptr},
      {QStringLiteral("     Estado "), "CbEstadoVehi", nullptr},
      {QStringLiteral("Fecha Matrícula"), "MeDel", nullptr, "BtnDel"},
      {QStringLiteral("Fecha Alta"), "MeAl", nullptr, "BtnAl"},
  };
  // Quitar is a bare char pointer, so the names need storage that outlives this call; the static
  // vector is filled once and not changed afterwards, which keeps the pointers valid.
  static std::vector<QByteArray> botones;
  if (botones.empty())
    for (TCriterioVehi c : TodosCriteriosVehi()) botones.push_back(BotonQuitarCriterio(c).toLatin1());
  for (std::size_t i = 0; i < filas.size(); ++i) filas[i].Quitar = botones[i].constData();
  return filas;
}

// The enum value is the row number, so the rows above must stand in the order of TCriterioVehi.
int Fila(TCriterioVehi c) { return static_cast<int>(c); }

}  // namespace

TControlesFiltroVehi::TControlesFiltroVehi(QWidget& panel, TControlesCriteriosVehi& criterios) : QObject(&panel) {
  auto* capa = new QGridLayout(&panel);
  filas_ = new kit::TFilasCriterios(panel, *capa, criterios, FilasCriteriosVehi());
}

void TControlesFiltroVehi::Mostrar() { filas_->Mostrar(); }

QComboBox* TControlesFiltroVehi::Combo(TCriterioVehi c) const { return filas_->Combo(Fila(c)); }

QLineEdit* TControlesFiltroVehi::EditFecha(TCriterioVehi c) const { return filas_->EditFecha(Fila(c)); }

QToolButton* TControlesFiltroVehi::BotonQuitar(TCriterioVehi c) const { return filas_->BotonQuitar(Fila(c)); }

}  // namespace vehicles::forms
