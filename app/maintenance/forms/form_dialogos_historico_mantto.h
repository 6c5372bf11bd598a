// The dialogs of the maintenance history ("Criterios de filtrado"), bound to
// their rules in historico_mantto_dialogos.h on the kit's criteria dialog
// frame (form_criterios_historico.h): moving records to history (TFormPasaDatosHistoManttoVehi), bringing them
// back (TFormRetornaHistoManttoVehi) and deleting them
// (TFormFiltroEliminaHistoManttoVehi); and the two actions the maintenance
// page gets for the history.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/maintenance/historico_mantto_dialogos.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace mantto {

class TFormMantenimiento;

using kit::GrupoOpciones;
using kit::TControlesCriteriosHisto;
using TFormCriteriosHistoMantto = kit::TFormCriteriosHisto;

// RgVehiSele: "Vehículo seleccionado" / "Todos los Vehículos".
class TFormPasaDatosHistoManttoVehi : public TFormCriteriosHistoMantto {
  Q_OBJECT
 public:
  TFormPasaDatosHistoManttoVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr);
  TPasaHistoManttoVehi& Reglas() { return static_cast<TPasaHistoManttoVehi&>(*reglas_); }

 private:
  int vehiculo_;
};

class TFormRetornaHistoManttoVehi : public TFormCriteriosHistoMantto {
  Q_OBJECT
 public:
  // registros: the records the history page shows (asked again before
  // each return: the page refreshes after one).
  TFormRetornaHistoManttoVehi(const calc::CalcContext& ctx, int vehiculoHistorico, std::function<long long()> registros,
                              QWidget* owner = nullptr);
  TRetornaHistoManttoVehi& Reglas() { return static_cast<TRetornaHistoManttoVehi&>(*reglas_); }

 private:
  int vehiculo_;
  std::function<long long()> registros_;
};

// RgRegSele, and the company (CbEmpresa) for "Registros de todas las Marículas".
class TFormFiltroEliminaHistoManttoVehi : public TFormCriteriosHistoMantto {
  Q_OBJECT
 public:
  TFormFiltroEliminaHistoManttoVehi(const calc::CalcContext& ctx, int registroActual, int vehiculoHistorico,
                                    long long registros, QWidget* owner = nullptr);
  TEliminaHistoManttoVehi& Reglas() { return static_cast<TEliminaHistoManttoVehi&>(*reglas_); }
  QComboBox* CbEmpresa = nullptr;
  QPushButton* BtnEliminaFiltroE = nullptr;

 protected:
  void FormShow() override;

 private:
  int registro_, vehiculo_;
  long long registros_;
};

// "Pasar mantenimientos al histórico" and "Histórico de Mantenimiento" on
// the maintenance page's tool bar; the page is shown again after each.
void AnadirHistoricoMantto(TFormMantenimiento& pagina, const calc::CalcContext& ctx, const QString& rutaIni,
                           std::function<int()> vehiculoActual);

}  // namespace mantto
