// TFormVerDatosHistoManttoEqui, "Histórico de Mantenimiento": one history
// record of a machine in full, nothing editable. Pages "Tareas" (date,
// hours, workshop, invoice, scanned document, tasks done and other tasks),
// "Horas Trabajo" (its labour lines), "Materiales" (its parts lines with
// family, supplier, bar code and whether taken from the warehouse) and
// "Notas"; the only button "&Cerrar".
#pragma once

#include "app/equipment/histo_mantto_equi_pagina.h"
#include "common/form_base.h"

class QTabWidget;

namespace equipos {

class TFormVerDatosHistoManttoEqui : public common::tFormBase {
  Q_OBJECT
 public:
  TFormVerDatosHistoManttoEqui(const TRegistroHistoManttoEqui& registro, const mantto::TLineasHistoMantto& lineas,
                               QWidget* owner = nullptr);
  QTabWidget* PcMantto = nullptr;

 protected:
  void FormShow() override;
};

}  // namespace equipos
