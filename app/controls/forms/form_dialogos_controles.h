// The controls' criteria dialogs ("Criterios de filtrado"), on the kit's
// criteria frame without the workshop: the control type (CbTipoControl) and
// the renewal dates. The page filter (TFormFiltroControlesVehi) and the
// history filter (TFormFiltroHistoControles) edit a copy that Accept hands
// back; the report (TFormFiltroListaControles) and the two exports
// (TFormFiltroExcelControlesVehi, TFormFiltroExcelHistoControlesVehi) stay
// open after a run.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "app/kit/forms/dialogo_excel_vehiculos.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/shell/estado_programa.h"
#include "platform/report/prepared_report.h"

class QButtonGroup;

namespace controles {

// The type and dates of a criteria dialog.
struct TCriteriosControles {
  int Tipo = 0;
  QDate Desde, Hasta;
};

class TFormFiltroControlesVehi : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroControlesVehi(const calc::CalcContext& ctx, const TCriteriosControles& criterios,
                           QWidget* owner = nullptr, const QString& nombre = QStringLiteral("FormFiltroControlesVehi"),
                           const char* tabla_tipos = "Controles");
  TCriteriosControles Criterios() const;
  kit::TCriteriosDialogoHisto& Reglas() { return reglas_; }
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }

 private:
  kit::TCriteriosDialogoHisto reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

// The history page's filter ("Filtro Histórico de Controles").
class TFormFiltroHistoControles : public TFormFiltroControlesVehi {
  Q_OBJECT
 public:
  TFormFiltroHistoControles(const calc::CalcContext& ctx, const TCriteriosControles& criterios,
                            QWidget* owner = nullptr);
};

// RgVehiSele ("Vehículo Selccionado", "Todos los Vehículos") and
// RgControles (" Tipo de Listado ": "Controles Realizados", "Controles
// Caducados", "Todos", the last chosen at first).
class TFormFiltroListaControles : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  using TMostrar = std::function<void(const platform::report::PreparedReport&)>;
  TFormFiltroListaControles(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr,
                            TMostrar mostrar = {});
  QButtonGroup* RgControles = nullptr;

 private:
  int vehiculo_;
  TMostrar mostrar_;
};

class TFormFiltroExcelControlesVehi : public kit::TFormExcelVehiculos {
  Q_OBJECT
 public:
  TFormFiltroExcelControlesVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr,
                                std::function<QString()> elegir = {});

 protected:
  TFormFiltroExcelControlesVehi(const calc::CalcContext& ctx, const QString& nombre, int vehiculo, bool historico,
                                const app::shell::TFiltroVehiculos& filtro, QWidget* owner,
                                std::function<QString()> elegir);

 private:
  int vehiculo_;
  app::shell::TFiltroVehiculos filtro_;
};

class TFormFiltroExcelHistoControlesVehi : public TFormFiltroExcelControlesVehi {
  Q_OBJECT
 public:
  TFormFiltroExcelHistoControlesVehi(const calc::CalcContext& ctx, int codMatri,
                                     const app::shell::TFiltroVehiculos& filtroHistorico, QWidget* owner = nullptr,
                                     std::function<QString()> elegir = {});
};

}  // namespace controles
