// TFormHorasTrabajo, the readings page of the main window (page code 48):
// kilometre readings with the trailer rows of the current one, and hour
// readings; TFormEdKilometros and TFormEdHorasTrabajo, the reading dialogs
// bound to their controllers.
#pragma once

#include <functional>

#include "app/controls/editor_horas.h"
#include "app/controls/editor_kilometros.h"
#include "app/controls/informe_lecturas.h"
#include "app/controls/pagina_lecturas.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
}

namespace controles {

class TFormEdKilometros : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdKilometros(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura = 0,
                    QWidget* owner = nullptr);
  TEditorKilometros& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  void Leer();
  void Pintar();

  calc::CalcContext ctx_;
  TEditorKilometros editor_;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* anterior_ = nullptr;
  QLineEdit* actual_ = nullptr;
  QLabel* recorrido_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QComboBox* remolque_ = nullptr;
  QLineEdit* inicio_ = nullptr;
  QLineEdit* fin_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool pintando_ = false;
};

class TFormEdHorasTrabajo : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdHorasTrabajo(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura = 0,
                      QWidget* owner = nullptr);
  TEditorHoras& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  void Leer();

  TEditorHoras editor_;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* anterior_ = nullptr;
  QLineEdit* actual_ = nullptr;
  QLabel* trabajo_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

class TFormHorasTrabajo : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHorasTrabajo(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                    QWidget* owner = nullptr);
  TPaginaLecturas& Pagina() { return pagina_; }
  // The readings report dialogs' ranges, kept while the page lives (the
  // whole run): [0] the page's report, [1] the readings history's.
  TMemoriaListaLecturas& MemoriaInforme(bool historico) { return memoria_informe_[historico ? 1 : 0]; }
  QTabWidget* PcKmHoras() const { return paginas_; }
  QTableWidget* GridKm() const { return km_; }
  QTableWidget* GridHoras() const { return horas_; }
  void AnadirKm();
  void EditarKm();
  void EliminarKm();
  void AnadirHoras();
  void EditarHoras();
  void EliminarHoras();
  void FiltrarKm() { Filtrar(false); }
  void QuitarFiltroKm() { QuitarFiltro(false); }
  void FiltrarHoras() { Filtrar(true); }
  void QuitarFiltroHoras() { QuitarFiltro(true); }
  void Imprimir();
  // "Pasar Datos al Histórico": the menu of the two choices, and each.
  void MenuHistoKm();
  void MenuHistoHoras();
  void PasarHistorico(bool horas, bool todos);
  void VerHistorico();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarRemolques();
  // The range dialog over the page's range `r`; false when cancelled.
  bool DialogoRango(TRangoLecturas& r);
  void Filtrar(bool horas);
  void QuitarFiltro(bool horas);
  int Actual(QTableWidget* grid, bool horas) const;
  // Checks the right, opens the reading dialog of the mode on the current
  // reading (none to add) and shows the page again.
  template <class TDialogo>
  void Lectura(TModoLectura modo, bool horas);

  calc::CalcContext ctx_;
  QString ini_;
  std::function<int()> vehiculo_;
  TPaginaLecturas pagina_;
  TMemoriaListaLecturas memoria_informe_[2];
  QTabWidget* paginas_ = nullptr;
  QTableWidget* km_ = nullptr;
  QTableWidget* remolques_ = nullptr;
  QTableWidget* horas_ = nullptr;
  QLabel* num_km_ = nullptr;
  QLabel* num_horas_ = nullptr;
  QLabel* total_km_ = nullptr;
  QLabel* total_horas_ = nullptr;
  // The saved column layouts of the two readings grids (children of them).
  kit::TColumnasAlmacen* columnas_km_ = nullptr;
  kit::TColumnasAlmacen* columnas_horas_ = nullptr;
};

}  // namespace controles
