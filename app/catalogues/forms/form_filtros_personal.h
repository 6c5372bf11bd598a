// The personnel list's filter dialog and the two dialogs of the personnel
// reports, thin over their controllers:
// - TFormFiltroConductores, "Criterios de filtrado": the company, job
//   position and working state of the saved personnel filter; the Delete
//   key on a combo box, or its clear button, drops that criterion;
// - TFormFiltroListaCondu, "Criterios de filtrado": company, person, job
//   position, working state and the kind of listing; "Datos del personal"
//   previews the sheets, "Horas de trabajo" opens the work-hours dialog;
// - TFormFiltroListaHorTraPer, "Criterio de listado": the dates, one
//   person, the work kinds and the layout; Accept previews the listing.
// Both stay open after a listing.
#pragma once

#include <QButtonGroup>

#include "app/catalogues/filtros_informes_personal.h"
#include "app/catalogues/lista_personal.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace catalogos::forms {

class TFormFiltroConductores : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormFiltroConductores(TFiltroConductores& filtro, QWidget* owner = nullptr);

  QComboBox* CbEmpresa() const { return empresa_; }
  QComboBox* CbCargo() const { return cargo_; }
  QButtonGroup* RgSituacion() const { return situacion_; }
  QPushButton* BtnEliminaFiltroEmpre() const { return quitar_empresa_; }
  QPushButton* BtnEliminaFiltroCargo() const { return quitar_cargo_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void QuitarEmpresa();
  void QuitarCargo();

  TFiltroConductores& filtro_;
  QComboBox* empresa_ = nullptr;
  QComboBox* cargo_ = nullptr;
  QPushButton* quitar_empresa_ = nullptr;
  QPushButton* quitar_cargo_ = nullptr;
  QButtonGroup* situacion_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

class TFormFiltroListaCondu : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormFiltroListaCondu(TFiltroListaConductores& filtro, QWidget* owner = nullptr);

  QComboBox* CbEmpresa() const { return empresa_; }
  QComboBox* CbConductor() const { return conductor_; }
  QComboBox* CbCargo() const { return cargo_; }
  QButtonGroup* RgSituacion() const { return situacion_; }
  QButtonGroup* RgTipoListado() const { return tipo_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnLimpiar() const { return limpiar_; }
  QPushButton* BtnEliminaFiltroCondu() const { return quitar_conductor_; }

  void Aceptar();

 protected:
  void FormShow() override;

 private:
  void LlenarPersonas();
  void Refrescar();

  TFiltroListaConductores& filtro_;
  QComboBox* empresa_ = nullptr;
  QComboBox* conductor_ = nullptr;
  QComboBox* cargo_ = nullptr;
  QPushButton* quitar_empresa_ = nullptr;
  QPushButton* quitar_conductor_ = nullptr;
  QPushButton* quitar_cargo_ = nullptr;
  QButtonGroup* situacion_ = nullptr;
  QButtonGroup* tipo_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* limpiar_ = nullptr;
};

class TFormFiltroListaHorTraPer : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormFiltroListaHorTraPer(TFiltroHorasTrabajo& filtro, QWidget* owner = nullptr);

  QLineEdit* MeDel() const { return desde_; }
  QLineEdit* MeAl() const { return hasta_; }
  QComboBox* CbPersonal() const { return personal_; }
  QListWidget* CheckListTrabajo() const { return trabajos_; }
  QButtonGroup* RgTipoLis() const { return tipo_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnLimpiar() const { return limpiar_; }

  void Aceptar();

 protected:
  void FormShow() override;

 private:
  void Limpiar();
  void Refrescar();

  TFiltroHorasTrabajo& filtro_;
  bool cargando_ = false;
  QLineEdit* desde_ = nullptr;
  QLineEdit* hasta_ = nullptr;
  QPushButton* quitar_desde_ = nullptr;
  QPushButton* quitar_hasta_ = nullptr;
  QComboBox* personal_ = nullptr;
  QPushButton* quitar_personal_ = nullptr;
  QListWidget* trabajos_ = nullptr;
  QButtonGroup* tipo_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* limpiar_ = nullptr;
};

// Opens the personnel report dialog (the personnel list's print action).
void AbrirInformesPersonal(const calc::CalcContext& ctx, QWidget* owner = nullptr);

}  // namespace catalogos::forms
