// TFormHistoTrabajosEqui, "Histórico Trabajos de Equipos": the archived
// machines and their archived works (histo_trabajos_equipo.h), opened from
// the works page's "Ver Histórico" under page code 80.
#pragma once

#include "app/equipment/histo_trabajos_equipo.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace equipos {

class TFormHistoTrabajosEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoTrabajosEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);

  void EliminarUno();
  void EliminarEquipo();
  void Cerrar() { accept(); }

  QTableWidget* GridHistoEqui = nullptr;
  QTableWidget* GridHistoTrabajosEqui = nullptr;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarTrabajos();
  int Equipo() const;
  int Trabajo() const;

  const calc::CalcContext& ctx_;
  QString ini_;
  std::vector<TEquipoArchivado> equipos_;
  std::vector<TFilaTrabajo> trabajos_;
  QLabel *num_equipos_ = nullptr, *num_trabajos_ = nullptr;
  QPlainTextEdit* trabajo_ = nullptr;
  bool pintando_ = false;
};

}  // namespace equipos
