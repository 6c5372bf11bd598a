// The criteria dialogs of the accidents and fines pages ("Criterios de
// filtrado"): the page filter (TFormFiltroAccidentes; for fines without
// the workshop), which edits a copy of the page's criteria so that Cancel
// changes nothing, and the move to history (TFormFiltroHistoAcci and
// TFormFiltroHistoMultas) on the kit's history dialog frame with the
// driver added.
#pragma once

#include <QString>

#include "app/incidents/historico_incidencias_dialogos.h"
#include "app/incidents/pagina_accidentes.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace incidencias {

class TFormFiltroAccidentes : public common::tFormBase {
  Q_OBJECT
 public:
  // conTaller: false for the fines page (driver and dates only).
  TFormFiltroAccidentes(const calc::CalcContext& ctx, const TFiltroAccidentes& filtro, QWidget* owner = nullptr,
                        bool conTaller = true);
  const TFiltroAccidentes& Filtro() const { return filtro_; }

  QComboBox* CbConductor = nullptr;
  QComboBox* CbTaller = nullptr;
  QLineEdit* MeDel = nullptr;
  QLineEdit* MeAl = nullptr;
  QPushButton* BtnAceptar = nullptr;
  QPushButton* BtnCancelar = nullptr;

 protected:
  void FormShow() override;

 private:
  void Leer();
  calc::CalcContext ctx_;
  TFiltroAccidentes filtro_;
  bool con_taller_;
};

// RgVehiSele: "Vehículo Seleccionado" / "Todos los Vehículos"; the dialog
// stays open for further moves.
class TFormFiltroHistoIncidencias : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  TFormFiltroHistoIncidencias(const calc::CalcContext& ctx, TConjuntoIncidencias conjunto, int vehiculoActual,
                              long long registrosPagina, QWidget* owner = nullptr);
  TPasaHistoIncidencias& Reglas() { return static_cast<TPasaHistoIncidencias&>(*reglas_); }

 private:
  int vehiculo_;
  long long registros_;
};

// TFormFiltroListaAcci: "Listado de Accidentes" of the selected vehicle or
// of every vehicle, previewed; the dialog stays open for further reports.
class TFormFiltroListaAcci : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // historico: TFormFiltroLisHistoAcci, the history report of the archived
  // vehicle (its COD_MATRI) or of every archived vehicle.
  TFormFiltroListaAcci(const calc::CalcContext& ctx, int vehiculoActual, QString orden, QWidget* owner = nullptr,
                       bool historico = false);

 private:
  int vehiculo_;
  QString orden_;
  bool historico_;
};

// TFormFiltroExcelAccidentes: the export of the accidents page, with
// "Con Histórico" / "Sin Histórico".
class TFormFiltroExcelAccidentes : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // historico: TFormFiltroExcelHistoAcciVehi, the history accidents of the
  // archived vehicle (its COD_MATRI) or of every archived vehicle.
  TFormFiltroExcelAccidentes(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr,
                             bool historico = false);
  QButtonGroup* RgConHisto = nullptr;  // null in the history dialog

 private:
  int vehiculo_;
  bool historico_;
};

}  // namespace incidencias
