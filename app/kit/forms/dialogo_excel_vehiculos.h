// The export dialog of a vehicle module's page or history page ("Pasar a
// Excel"): the history criteria frame with "Vehículo Seleccionado" /
// "Todos los Vehículos", the module's own criteria (added by `extra`, before
// the rest), then, on the live page only, "Con Histórico" / "Sin Histórico"
// ("Sin Histórico" chosen). Accept runs the module's export with the
// criteria, the history choice and the save dialog; a failure shows "Error al
// pasar los datos a Excel." and the dialog stays.
#pragma once

#include <QString>
#include <functional>

#include "app/kit/forms/form_criterios_historico.h"

namespace kit {

class TFormExcelVehiculos : public TFormCriteriosHisto {
  Q_OBJECT
 public:
  // The export: the dialog's criteria, "Con Histórico" chosen; it sets the
  // file written.
  using TExportar = std::function<void(const TCriteriosHisto& criterios, bool conHistorico, QString* ruta)>;

  TCriteriosDialogoHisto& Reglas() { return *reglas_; }
  // "Con Histórico" / "Sin Histórico" (the live export only).
  QButtonGroup* RgConHisto = nullptr;
  // The file written by the last run (empty when none).
  const QString& Ruta() const { return ruta_; }

 protected:
  // elegir: the save dialog (the file chosen, empty when cancelled); none:
  // the kit's, from the program's folder.
  TFormExcelVehiculos(const calc::CalcContext& ctx, const QString& nombre, bool historico,
                      const std::function<void(TFormExcelVehiculos&)>& extra, QWidget* owner,
                      std::function<QString()> elegir);
  // Connects Accept to the module's export.
  void AlAceptar(TExportar exportar);

  bool historico_;
  std::function<QString()> elegir_;

 private:
  QString ruta_;
};

}  // namespace kit
