// The window of the breakdowns pages' filter dialog ("Criterios de
// filtrado") over TDialogoFiltroAverias: the state list with its remove
// button, the workshop, group and date criteria, Aceptar and Cancelar. A
// page's dialog says its names and texts (TTextosFiltroAverias), reads the
// page's filter in force and applies the one accepted.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "app/breakdowns/dialogo_filtro_averias.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "common/form_base.h"

class QComboBox;
class QPushButton;

namespace averias {

struct TTextosFiltroAverias {
  const char* objeto;        // the window's name
  bool estado_primero;       // the state's row above the criteria
  QString etiqueta_estado;   // the state's label
  QString ayuda_estado;      // the state list's hint
  const char* lista_estado;  // the state list's name
  const char* quitar_estado;  // its remove button's name
  QStringList estados;
  QString etiqueta_grupo;
  bool aceptar_por_defecto;
};

class TFormFiltroEstadoAverias : public common::tFormBase {
  Q_OBJECT
 public:
  ~TFormFiltroEstadoAverias() override;
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }
  TDialogoFiltroAverias& Dialogo() { return dialogo_; }
  QPushButton* BtnAceptar = nullptr;
  void Aceptar();

 protected:
  TFormFiltroEstadoAverias(const calc::CalcContext& ctx, const TTextosFiltroAverias& textos, QWidget* owner);
  void FormShow() override;
  // The page's filter in force; the filter accepted, to apply.
  virtual TFiltroAverias Actual() const = 0;
  virtual void Aplicar(const TFiltroAverias& filtro) = 0;

  calc::CalcContext ctx_;
  QComboBox* estado_ = nullptr;
  QPushButton* quitar_estado_ = nullptr;

 private:
  void PintarEstado();

  TDialogoFiltroAverias dialogo_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

}  // namespace averias
