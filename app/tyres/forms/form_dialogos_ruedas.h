// The tyres page's dialogs ("Criterios de filtrado"), on the kit's criteria
// frame: the page filter (TFormFiltroRuedas: workshop and dates, Accept
// applies and saves them, Cancel leaves the page as it was), the move to
// history (TFormPasaHistoRuedas), the list report with the delivery note of
// the current job (TFormFiltroListaRuedas) and the spreadsheet export
// (TFormFiltroExcelRuedas, "Con Histórico" / "Sin Histórico"). The move,
// report and export dialogs stay open after a run, for another one.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/kit/forms/dialogo_excel_vehiculos.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/shell/estado_programa.h"
#include "app/tyres/pagina_ruedas.h"
#include "platform/report/prepared_report.h"

class QButtonGroup;

namespace ruedas {

class TFormFiltroRuedas : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroRuedas(const calc::CalcContext& ctx, const TFiltroRuedas& filtro, QWidget* owner = nullptr);
  TFiltroRuedas Filtro() const;
  kit::TCriteriosDialogoHisto& Reglas() { return reglas_; }
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }

 private:
  kit::TCriteriosDialogoHisto reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

// RgVehiSele: "Vehículo seleccionado" / "Todos los Vehículos" of the vehicle
// list's filter.
class TFormPasaHistoRuedas : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  TFormPasaHistoRuedas(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr);
  kit::TCriteriosDialogoHisto& Reglas() { return *reglas_; }
  // Jobs moved by the runs so far.
  int Movidos() const { return movidos_; }

 private:
  int vehiculo_;
  int movidos_ = 0;
};

// RgTipoListado: "Vehículo Seleccionado", "Todos los Vehículos",
// "Conduce de Materiales" (the current job's material lines).
class TFormFiltroListaRuedas : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  using TMostrar = std::function<void(const platform::report::PreparedReport&)>;
  TFormFiltroListaRuedas(const calc::CalcContext& ctx, int vehiculoActual, int ruedaActual, QWidget* owner = nullptr,
                         TMostrar mostrar = {});
  kit::TCriteriosDialogoHisto& Reglas() { return *reglas_; }

 private:
  int vehiculo_, rueda_;
  TMostrar mostrar_;
};

class TFormFiltroExcelRuedas : public kit::TFormExcelVehiculos {
  Q_OBJECT
 public:
  // elegir: the save dialog (the file chosen, empty when cancelled).
  TFormFiltroExcelRuedas(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr,
                         std::function<QString()> elegir = {});

 protected:
  // historico: the history page's export (HistoRuedas only, the archived
  // vehicles under the vehicle-history filter of `rutaIni`).
  TFormFiltroExcelRuedas(const calc::CalcContext& ctx, const QString& nombre, int vehiculo, bool historico,
                         const QString& rutaIni, QWidget* owner, std::function<QString()> elegir);

 private:
  int vehiculo_;
  app::shell::TFiltroVehiculos filtro_;
};

// The tyre history page's export: `codMatri` the archived vehicle shown.
class TFormFiltroExcelHistoRuedasVehi : public TFormFiltroExcelRuedas {
  Q_OBJECT
 public:
  TFormFiltroExcelHistoRuedasVehi(const calc::CalcContext& ctx, int codMatri, const QString& rutaIni,
                                  QWidget* owner = nullptr, std::function<QString()> elegir = {});
};

}  // namespace ruedas
