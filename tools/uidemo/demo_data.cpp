/*
 * Makes up the demo's two tables by arithmetic on the row number, so a given count yields the same
 * rows on each run. Both fill functions define the fields, open the table, append the rows and
 * return to the first one. Vehicles point at companies by code, so the two row patterns have to
 * agree.
 */
#include "tools/uidemo/demo_data.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <array>
#include <string>

namespace uidemo {

using engine::TFieldType;

namespace {

// A small JPEG of a lorry in the given colour, as a picture field holds it.
std::string LorryJpeg(QColor colour) {
  QImage image(160, 100, QImage::Format_RGB32);
  image.fill(QColor(225, 235, 245));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(Qt::black);
  p.drawRect(10, 25, 95, 45);    // box
  p.drawRect(105, 40, 40, 30);   // cab
  p.setBrush(QColor(170, 210, 240));
  p.drawRect(115, 45, 22, 12);   // window
  p.setBrush(Qt::darkGray);
  for (int x : {30, 85, 125}) p.drawEllipse(QPoint(x, 75), 11, 11);
  // The painter has to let go of the image before it is saved below.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 85);
  // JPEG data can hold zero bytes, so the length is passed instead of letting the string stop at
  // the first one.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

void FillCompanies(engine::TMemoryDataSet& empresas) {
  empresas.SetName("Empresas");
  empresas.FieldDefs().Add("CODIGO", TFieldType::ftInteger);
  empresas.FieldDefs().Add("NOMBRE", TFieldType::ftString, 40);
  empresas.Open();
  empresas.AppendRecord({1, "Transportes del Norte"});
  empresas.AppendRecord({2, "A\xF1o Nuevo Log\xEDstica"});
  empresas.AppendRecord({3, "Grupo Sur Cami\xF3n"});
  // The text is single-byte, with F1 for ñ. The literal is split because a hex escape takes in all
  // hex digits that follow, and the final a is one.
  empresas.AppendRecord({4, "Excavaciones Pe\xF1""a"});
  empresas.First();
}

void FillVehicles(engine::TMemoryDataSet& v, int count) {
  v.SetName("Matriculas");
  v.FieldDefs().Add("CODIGO", TFieldType::ftAutoInc);
  v.FieldDefs().Add("MATRICULA", TFieldType::ftString, 10);
  v.FieldDefs().Add("MARCA", TFieldType::ftString, 20);
  v.FieldDefs().Add("MODELO", TFieldType::ftString, 20);
  v.FieldDefs().Add("KILOMETROS", TFieldType::ftInteger);
  v.FieldDefs().Add("FECHA_ALTA", TFieldType::ftDate);
  v.FieldDefs().Add("DISPONIBLE", TFieldType::ftBoolean);
  v.FieldDefs().Add("ESTADO", TFieldType::ftString, 1);
  v.FieldDefs().Add("COMBUSTIBLE", TFieldType::ftString, 15);
  v.FieldDefs().Add("EMPRESA", TFieldType::ftInteger);
  v.FieldDefs().Add("OBSERVACIONES", TFieldType::ftMemo);
  v.FieldDefs().Add("FOTO", TFieldType::ftGraphic);
  v.Open();
  v.FieldByName("MATRICULA").SetDisplayLabel("Matr\xED""cula");
  v.FieldByName("MARCA").SetDisplayLabel("Marca");
  v.FieldByName("MODELO").SetDisplayLabel("Modelo");
  v.FieldByName("KILOMETROS").SetDisplayLabel("Kil\xF3metros");
  v.FieldByName("KILOMETROS").SetDisplayFormat("#,##0");
  v.FieldByName("FECHA_ALTA").SetDisplayLabel("Alta");
  v.FieldByName("FECHA_ALTA").SetDisplayFormat("dd/mm/yyyy");
  // Fits the plates made below: four digits, a dash and three letters, 8 characters in a field of
  // 10.
  v.FieldByName("MATRICULA").SetEditMask(">0000-LLL;1;_");

  const std::array<const char*, 5> marcas = {"Renault", "Iveco", "Volvo", "Mercedes", "Scania"};
  const std::array<const char*, 5> modelos = {"Master", "Daily", "FH 460", "Atego", "R 450"};
  const std::array<const char*, 3> combustibles = {"Gas\xF3leo", "Gasolina", "GNC"};
  const std::array<const char*, 3> estados = {"D", "A", "T"};
  const std::array<QColor, 5> colores = {QColor(200, 40, 40), QColor(40, 90, 190), QColor(40, 150, 70),
                                        QColor(230, 170, 30), QColor(120, 60, 160)};
  std::array<std::string, 5> fotos;
  // Drawn once per make; the rows of that make reuse the picture.
  for (std::size_t i = 0; i < fotos.size(); ++i) fotos[i] = LorryJpeg(colores[i]);
  const char letras[] = "BCDFGHJKLMNPRSTVWXYZ";
  for (int i = 0; i < count; ++i) {
    const auto m = static_cast<std::size_t>(i % 5);
    // Row 0 gives 1000-BHP and row 1 gives 1037-KLR. 37 shares no factor with 9000, so the number
    // part repeats only after 9000 rows. The 20 below is the count of letters in letras.
    std::string matricula = std::to_string(1000 + (i * 37) % 9000) + "-";
    matricula += letras[(i * 7) % 20];
    matricula += letras[(i * 3 + 5) % 20];
    matricula += letras[(i + 11) % 20];
    const std::string notas = i % 4 == 0 ? "Revisi\xF3n de frenos pendiente.\r\nCami\xF3n con gr\xFA""a." : "";
    // Make, model and picture share the index m and so stay in step. Row 61 would reach 508059
    // kilometres and wraps to 28059. Days stop at 28 to be valid in every month, and company codes
    // run from 1 to 4, the ones FillCompanies adds.
    v.AppendRecord({0, matricula, marcas[m], modelos[m], 25000 + (i * 7919) % 480000,
                    engine::EncodeDateTime(2015 + i % 10, 1 + i % 12, 1 + i % 28), i % 6 != 0,
                    estados[static_cast<std::size_t>(i % 3)], combustibles[static_cast<std::size_t>(i % 3)],
                    1 + i % 4, notas, fotos[m]});
  }
  v.First();
}

}  // namespace uidemo
