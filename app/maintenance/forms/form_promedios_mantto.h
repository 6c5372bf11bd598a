// TFormPromedioMantto, "Promedio de Mantenimiento": the averages dialog,
// bound to TPromedioMantto. "&Calcular" computes as often as wanted; only
// "&Cancelar" closes it.
#pragma once

#include "app/kit/forms/ventana_progreso.h"
#include "app/maintenance/promedios_mantto.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mantto {

class TFormPromedioMantto : public common::tFormBase {
  Q_OBJECT

 public:
  TFormPromedioMantto(const calc::CalcContext& ctx, QWidget* owner = nullptr);

  TPromedioMantto& Promedio() { return promedio_; }
  QComboBox* CbMatricula() const { return matricula_; }
  QLineEdit* EdDesde() const { return desde_; }
  QLineEdit* EdHasta() const { return hasta_; }
  QPushButton* BtnCalcular() const { return calcular_; }
  // The result label of a figure: "LblTotal", "LblKm", "LblFecha",
  // "LblHoras", "LblPromedio".
  QLabel* Resultado(const char* nombre) const;

  void Calcular();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();
  void QuitarFecha(QLineEdit* edit);

  TPromedioMantto promedio_;
  kit::TVentanaProgreso progreso_;
  QComboBox* matricula_ = nullptr;
  QLineEdit *desde_ = nullptr, *hasta_ = nullptr;
  QPushButton *quitarMatricula_ = nullptr, *quitarDesde_ = nullptr, *quitarHasta_ = nullptr, *calcular_ = nullptr;
  bool pintando_ = false;
};

}  // namespace mantto
