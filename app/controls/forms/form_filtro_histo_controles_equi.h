// "Opciones de Filtro" of the machines' controls history: control type,
// service company and renewal dates. Accept saves them as the window's
// filter (section "HistoControlesEqui"); the filtered deletions take the
// accepted filter as what they delete.
#pragma once

#include <QString>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/controls/filtro_histo_controles_equi.h"
#include "app/kit/criterios_historico.h"
#include "common/form_base.h"

class QPushButton;

namespace kit {
class TControlesCriteriosHisto;
}

namespace controles {

class TFormFiltroHistoControlEqui : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroHistoControlEqui(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr);
  ~TFormFiltroHistoControlEqui() override;
  TFiltroHistoControlesEqui Filtro() const;
  kit::TCriteriosDialogoHisto& Reglas() { return reglas_; }
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }
  QPushButton* BtnAceptar = nullptr;

 private:
  QString ini_;
  kit::TCriteriosDialogoHisto reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

}  // namespace controles
