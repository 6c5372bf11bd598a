// The data page's bindings of an editor window: each value painted into
// its control by its format and read back as the editor keeps it (texts
// cut and upper-cased, unreadable dates and numbers as none and 0), a value
// only shown never read.
#include "app/kit/forms/campos_editor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kit {
namespace {

struct TDatosPrueba {
  QString Factura, Ruta, Notas;
  QDate Fecha;
  int Km = 0, Taller = 0;
  double Horas = 0, Precio = 0, Cantidad = 0;
};

TEST(CamposEditor, PaintsByFormatAndReadsBackAsTheEditorKeepsIt) {
  TDatosPrueba d{"f-1", "C:/doc.pdf", "nota", QDate(2024, 3, 5), 60000, 7, 12.5, 0, 3};
  QLineEdit factura, ruta, fecha, km, horas, precio, cantidad;
  QPlainTextEdit notas;
  QComboBox taller;
  taller.addItem(QString(), 0);
  taller.addItem("NORTE", 7);
  TCamposEditor campos;
  campos.Texto(&factura, &d.Factura, 4, true);
  campos.Mostrado(&ruta, &d.Ruta);
  campos.Memo(&notas, &d.Notas);
  campos.Fecha(&fecha, &d.Fecha);
  campos.Entero(&km, &d.Km);
  campos.Numero(&horas, &d.Horas, TFormatoNumero::DosSiFraccion);
  campos.Numero(&precio, &d.Precio, TFormatoNumero::DosOVacio);
  campos.Numero(&cantidad, &d.Cantidad, TFormatoNumero::DosSiFraccion);
  campos.Combo(&taller, &d.Taller);

  campos.Pintar();
  EXPECT_EQ(factura.text(), "f-1");
  EXPECT_EQ(ruta.text(), "C:/doc.pdf");
  EXPECT_EQ(notas.toPlainText(), "nota");
  EXPECT_EQ(fecha.text(), "05/03/2024");
  EXPECT_EQ(km.text(), "60.000");
  EXPECT_EQ(horas.text(), "12,50");
  EXPECT_EQ(precio.text(), "") << "not above 0: empty";
  EXPECT_EQ(cantidad.text(), "3") << "whole: no decimals";
  EXPECT_EQ(taller.currentIndex(), 1);

  factura.setText("abc-12345");
  ruta.setText("typed over");
  notas.setPlainText("otra");
  fecha.setText("31/02/2024");
  km.setText("x");
  horas.setText("1.234,5");
  campos.Leer();
  EXPECT_EQ(d.Factura, "ABC-") << "upper-cased, cut to its length";
  EXPECT_EQ(d.Ruta, "C:/doc.pdf") << "a value only shown is never read";
  EXPECT_EQ(d.Notas, "otra");
  EXPECT_FALSE(d.Fecha.isValid());
  EXPECT_EQ(d.Km, 0);
  EXPECT_DOUBLE_EQ(d.Horas, 1234.5);
  EXPECT_EQ(d.Taller, 7) << "a list is chosen through the editor, not read";
}

}  // namespace
}  // namespace kit
