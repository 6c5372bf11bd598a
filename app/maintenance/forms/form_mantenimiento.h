// TFormMantenimiento, "Mantenimiento": the maintenance page of the main
// window (page code 15), bound to its page controller: the vehicle's
// records with their navigator, the current record's lines, amounts and
// notes, its tasks on the right ("Tareas de Mantenimiento" above "Otras
// Tareas"), and the add, edit, delete, filter, find and document actions.
// The record editor and the filter dialog open modally from here.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QStringList>

#include "app/kit/forms/ventana_pagina.h"
#include "app/maintenance/forms/panel_tareas_mantto.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "common/buscar_texto.h"

class QMenu;
class QTabWidget;

namespace mantto {

class TFormLineasMantto;

class TFormMantenimiento : public kit::TVentanaPagina<TPaginaMantenimiento> {
  Q_OBJECT

 public:
  // vehiculo: the vehicle selected in the main window's vehicle list.
  TFormMantenimiento(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                     QWidget* owner = nullptr);

  void EliminarTodos();
  // "Ver Próximo Mantenimiento": the vehicle's next due, modally.
  void VerProxMantto();
  // "Próximo Mantenimiento": the report's criteria dialog.
  void ProxMantto();
  // "Pasar Datos a Excel".
  void PasaDatosExcel();
  // "Generar Conduce": the delivery note of the current record.
  void GenerarConduce();
  // "Filtro": the filter dialog (FormFiltroManttoVehi).
  void Filtrar();
  // "Buscar" (asks for the text) and "Buscar Siguiente" (the same text
  // after the current record).
  void Buscar();
  void BuscarSiguiente();
  // "Ver documento": the record's scanned document.
  void VerDocumento();
  // The records grid's pop-up menu (PmMantto) as it shows now: each entry
  // runs the toolbar button of its action and is enabled as that button.
  QMenu* MenuRegistros();
  QTableWidget* GridTareas() const { return tareas_.Tareas; }
  QTableWidget* GridOtrasTareas() const { return tareas_.Otras; }

 protected:
  void FormShow() override;
  void Pintar() override;
  // The detail grids and the tasks follow the current record.
  void MostrarActual() override;
  void AbrirEditorEn(int modo, int registro) override;

 private:
  void BuscarEnRegistros(int modo);
  // The grid's current row follows the page's current record.
  void SeguirActual();

  QTabWidget* detalle_ = nullptr;
  std::array<TFormLineasMantto*, 3> lineas_{};
  QMenu* menu_registros_ = nullptr;
  TPanelTareasMantto tareas_;
  // The search dialog when the program has none of its own.
  std::unique_ptr<common::TFormBuscarTexto> buscar_propio_;
};

}  // namespace mantto
