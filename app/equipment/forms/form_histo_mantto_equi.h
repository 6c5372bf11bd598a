// TFormHistoManttoEqui, "Histórico de Mantenimiento de Equipos": the
// archived machines and their archived maintenance records
// (histo_mantto_equi_pagina.h), opened from the equipment maintenance
// page under page code 5. "Restaurar en BD Original" opens the return
// dialog on the current archived machine; "Filtro" the workshop and dates; "Eliminar registro" deletes the
// archived machine with its whole archive (delete right); "Eliminar
// Filtro" clears the screen's criteria and lists every archived machine.
#pragma once

#include <cstdint>

#include "app/equipment/histo_mantto_equi_pagina.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace equipos {

class TFormHistoManttoEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoManttoEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormHistoManttoEqui() override;

  void Restaurar();
  void EliminarEquipo();
  // "Filtro": workshop and dates (TFormFiltroHistoManttoEqui), saved.
  void Filtro();
  void EliminarFiltro();
  void Cerrar() { accept(); }

  TPaginaHistoManttoEqui& Pagina() { return pagina_; }
  QTableWidget* GridHistoEqui = nullptr;
  QTableWidget* GridHistoManttoEqui = nullptr;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarRegistros();

  const calc::CalcContext& ctx_;
  TPaginaHistoManttoEqui pagina_;
  QLabel *num_registros_ = nullptr, *num_equipos_ = nullptr, *total_ = nullptr;
  bool pintando_ = false, abierta_ = false;
  std::uint8_t pantalla_anterior_ = 0;
};

}  // namespace equipos
