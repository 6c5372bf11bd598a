// TFormFiltroExcelControlesEqui, "Criterios de filtrado" of "Pasar Datos a
// Excel" on the machines' controls page: control type, renewal dates,
// "Equipo Seleccionado" / "Todos los Equipos" and "Con Histórico" / "Sin
// Histórico"; it stays open after a run.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "app/kit/forms/form_criterios_historico.h"

class QButtonGroup;

namespace controles {

class TFormFiltroExcelControlesEqui : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // `condicion_equipos`: the register's machine condition for "Todos los
  // Equipos".
  TFormFiltroExcelControlesEqui(const calc::CalcContext& ctx, int equipo, std::string condicion_equipos,
                                QWidget* owner = nullptr, std::function<QString()> elegir = {});
  // The history window's export ("FormFiltroExcelHistoControlesEqui"): the
  // archived machine's (COD_EQUI) or every archived machine's periods, no
  // history choice; its service-company criterion (CbEmpreServ) starts
  // with the window's filter's `empre_serv`, so the file holds what the
  // window lists unless the user removes it.
  static TFormFiltroExcelControlesEqui* Historico(const calc::CalcContext& ctx, int equipo, std::string condicion_histo,
                                                  int empre_serv = 0, QWidget* owner = nullptr,
                                                  std::function<QString()> elegir = {});
  QButtonGroup* RgConHisto = nullptr;
  const QString& Ruta() const { return ruta_; }

 protected:
  void FormShow() override;

 private:
  TFormFiltroExcelControlesEqui(const calc::CalcContext& ctx, int equipo, std::string condicion, bool historico,
                                QWidget* owner, std::function<QString()> elegir);
  int equipo_;
  bool historico_ = false;
  int empre_serv_ = 0;
  std::string condicion_equipos_;
  std::function<QString()> elegir_;
  QString ruta_;
};

}  // namespace controles
