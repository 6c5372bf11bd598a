// The dialogs of the maintenance history ("Criterios de filtrado"), bound to
// their rules in historico_mantto_dialogos.h: the criteria controls they
// share (workshop, from and to dates with their date and remove buttons),
// moving records to history (TFormPasaDatosHistoManttoVehi), bringing them
// back (TFormRetornaHistoManttoVehi) and deleting them
// (TFormFiltroEliminaHistoManttoVehi); and the two actions the maintenance
// page gets for the history.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/maintenance/historico_mantto_dialogos.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace mantto {

class TFormMantenimiento;

// CbTaller, MeDel / BtnDel, MeAl / BtnAl and their remove buttons
// (BtnEliminaFiltroT, BtnEliminaFiltroDel, BtnEliminaFiltroAl), on `padre`,
// in a panel PnlDatos whose edit controls get the focus colouring.
class TControlesCriteriosHisto {
 public:
  TControlesCriteriosHisto(QWidget& padre, QVBoxLayout& capa, const calc::CalcContext& ctx,
                           TCriteriosDialogoHisto& reglas);
  // Shows the rules' criteria and the remove buttons' state.
  void Mostrar();

  QComboBox* CbTaller = nullptr;
  QLineEdit* MeDel = nullptr;
  QLineEdit* MeAl = nullptr;
  QPushButton* BtnEliminaFiltroT = nullptr;
  QPushButton* BtnEliminaFiltroDel = nullptr;
  QPushButton* BtnEliminaFiltroAl = nullptr;

 private:
  TCriteriosDialogoHisto& reglas_;
  bool mostrando_ = false;
};

// A titled radio group with no item chosen, on `capa`.
QButtonGroup* GrupoOpciones(QWidget& padre, QVBoxLayout& capa, const QString& nombre, const QStringList& items,
                            int columnas);

// The frame the three dialogs share: the criteria controls, the choice
// (no item chosen at first) and Accept, enabled once an item is chosen.
class TFormCriteriosHistoMantto : public common::tFormBase {
  Q_OBJECT
 public:
  ~TFormCriteriosHistoMantto() override;
  TControlesCriteriosHisto& Controles() { return *controles_; }
  QButtonGroup* Opciones = nullptr;
  QPushButton* BtnAceptar = nullptr;

 protected:
  TFormCriteriosHistoMantto(const calc::CalcContext& ctx, const QString& nombre,
                            std::unique_ptr<TCriteriosDialogoHisto> reglas, const QString& grupo,
                            const QStringList& opciones, int columnas, QWidget* owner);
  void FormShow() override;

  std::unique_ptr<TCriteriosDialogoHisto> reglas_;
  std::unique_ptr<TControlesCriteriosHisto> controles_;
  QVBoxLayout* raiz_ = nullptr;
};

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
