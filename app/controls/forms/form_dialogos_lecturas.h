// The readings page's dialogs ("Criterios de filtrado"), on the kit's
// criteria frame without the workshop: the date range of the kilometre or
// hour page (TFormFiltroKmVehi: a copy that Accept hands back) and the
// readings report (TFormListaHorKmVehi: " Vehículos " "Selccionado" /
// "Todos ", " Listado " "Kilómetros" / "Horas", the range; it stays open
// after a report). The readings history has its twins: the range with the
// company of the archived vehicles (TFormFiltroHistoKmVehi) and the history
// readings report (TFormListaHistoHorKmVehi).
#pragma once

#include <functional>
#include <memory>

#include "app/controls/informe_lecturas.h"
#include "app/controls/pagina_lecturas.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "platform/report/prepared_report.h"

class QButtonGroup;

namespace controles {

class TFormFiltroKmVehi : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, QWidget* owner = nullptr);
  TRangoLecturas Rango() const;
  // The company criterion (0 none).
  int Empresa() const;
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }

 protected:
  // empresa >= 0: with the company criterion (CbEmpresa).
  TFormFiltroKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, int empresa, const QString& nombre,
                    QWidget* owner);

 private:
  kit::TCriteriosDialogoHisto reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

class TFormFiltroHistoKmVehi : public TFormFiltroKmVehi {
  Q_OBJECT
 public:
  TFormFiltroHistoKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, int empresa,
                         QWidget* owner = nullptr);
};

class TFormListaHorKmVehi : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  using TMostrar = std::function<void(const platform::report::PreparedReport&)>;
  // `memoria`: the ranges kept between openings (the readings page's).
  TFormListaHorKmVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr,
                      TMostrar mostrar = {}, TMemoriaListaLecturas* memoria = nullptr);
  QButtonGroup* RgHorasKm = nullptr;
  TReglasListaLecturas& Reglas() { return static_cast<TReglasListaLecturas&>(*reglas_); }

 protected:
  // historico: the archived vehicle `vehiculo` (COD_MATRI) and the
  // vehicle-history filter.
  TFormListaHorKmVehi(const calc::CalcContext& ctx, const QString& nombre, int vehiculo, bool historico,
                      const app::shell::TFiltroVehiculos& filtro, QWidget* owner, TMostrar mostrar,
                      TMemoriaListaLecturas* memoria);

 private:
  int vehiculo_;
  bool historico_;
  app::shell::TFiltroVehiculos filtro_;
  TMostrar mostrar_;
};

class TFormListaHistoHorKmVehi : public TFormListaHorKmVehi {
  Q_OBJECT
 public:
  TFormListaHistoHorKmVehi(const calc::CalcContext& ctx, int codMatri, const app::shell::TFiltroVehiculos& filtroHisto,
                           QWidget* owner = nullptr, TMostrar mostrar = {}, TMemoriaListaLecturas* memoria = nullptr);
};

}  // namespace controles
